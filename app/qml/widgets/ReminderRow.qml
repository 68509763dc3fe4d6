import QtQuick
import QtQuick.Controls
import Kelvory

// One reminder in the editor: its label and moment, marked once the moment has passed. A click
// changes the moment; the cross removes it.
AbstractButton {
    id: row

    property string label
    property string when
    property bool passed: false
    property bool readOnly: false

    signal remove

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    enabled: !readOnly
    padding: 10
    rightPadding: 4
    Accessible.role: Accessible.Button
    Accessible.name: label + ", " + when
    Accessible.description: "Change this reminder"
    Accessible.onPressAction: row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Keys.onDeletePressed: row.remove()

    background: Rectangle {
        radius: 12
        color: row.hovered ? PaletteContext.palette.background : "transparent"
        border.width: row.visualFocus ? 2 : 1
        border.color: row.visualFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
    }

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, removeButton.implicitHeight)

        Icon {
            id: alarm
            anchors.verticalCenter: parent.verticalCenter
            name: row.passed ? "alarmOff" : "alarm"
            size: 18
            color: row.passed ? PaletteContext.palette.muted : "#14B8A6"
        }
        Column {
            id: texts
            anchors.left: alarm.right
            anchors.leftMargin: 10
            anchors.right: removeButton.left
            anchors.verticalCenter: parent.verticalCenter

            Text {
                width: parent.width
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                font.weight: 700
            }
            Text {
                width: parent.width
                text: row.when
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
            }
        }
        IconButton {
            id: removeButton
            objectName: "removeReminder"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !row.readOnly
            glyph: "close"
            iconSize: 18
            tip: "Remove"
            Accessible.name: "Remove " + row.label
            onClicked: row.remove()
        }
    }
}
