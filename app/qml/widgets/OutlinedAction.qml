import QtQuick
import QtQuick.Controls
import Kelvory

// An outlined button with its text in `ink`.
AbstractButton {
    id: action

    property color ink: PaletteContext.palette.text

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: {
        if (action.enabled)
            action.clicked()
    }
    Keys.onReturnPressed: action.clicked()
    Keys.onEnterPressed: action.clicked()

    background: Rectangle {
        radius: PaletteContext.theme.buttonRadius
        color: action.down ? PaletteContext.palette.border : action.hovered ? PaletteContext.palette.background : "transparent"
        border.width: action.visualFocus ? 2 : 1
        border.color: action.visualFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
    }

    contentItem: Text {
        text: action.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: action.ink
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 14
        font.weight: 600
    }
}
