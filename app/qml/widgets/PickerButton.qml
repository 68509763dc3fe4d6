import QtQuick
import QtQuick.Controls
import Kelvory

// An outlined button with an icon and a label, for the date and time pickers. Alt+Down opens
// the picker as a click does.
AbstractButton {
    id: button

    property string glyph
    property string name

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 14
    bottomPadding: 14
    Accessible.role: Accessible.Button
    Accessible.name: name + ": " + text
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            button.clicked()
            event.accepted = true
        }
    }

    background: Rectangle {
        radius: 10
        color: button.down ? PaletteContext.palette.border : button.hovered ? PaletteContext.palette.background : "transparent"
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
    }

    contentItem: Row {
        spacing: 8

        Icon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: button.glyph
            size: 18
            color: PaletteContext.palette.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - icon.width - parent.spacing
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
        }
    }
}
