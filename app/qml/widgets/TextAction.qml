import QtQuick
import QtQuick.Controls
import Kelvory

// A flat text button, with an optional icon before its text. While busy, a small ring takes
// the icon's place and the button is disabled.
AbstractButton {
    id: action

    property string glyph: ""
    property color ink: PaletteContext.palette.accent
    property real fontSize: 14
    property real iconSize: 18
    property bool busy: false

    enabled: !busy
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 8
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    opacity: enabled || busy ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: {
        if (action.enabled)
            action.clicked()
    }
    Keys.onReturnPressed: action.clicked()
    Keys.onEnterPressed: action.clicked()

    background: Rectangle {
        radius: 8
        color: action.ink
        opacity: action.down ? 0.16 : action.hovered ? 0.08 : 0
        border.width: action.visualFocus ? 2 : 0
        border.color: action.ink
    }

    contentItem: Row {
        spacing: 6

        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: action.glyph !== "" || action.busy
            width: action.iconSize
            height: action.iconSize

            Icon {
                anchors.centerIn: parent
                visible: !action.busy
                name: action.glyph
                size: action.iconSize
                color: action.ink
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 15
                height: 15
                padding: 0
                visible: action.busy
                running: action.busy
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: action.text
            textFormat: Text.PlainText
            color: action.ink
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: Math.round(action.fontSize)
            font.weight: 600
        }
    }
}
