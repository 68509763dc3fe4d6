import QtQuick
import QtQuick.Controls
import Kelvory

// One file of a task: its kind, name and size, "Save a copy" and, when the task may be
// changed, "Remove". The row itself does nothing on a click.
Rectangle {
    id: row

    property var attachment
    property bool readOnly: false
    property bool busy: false

    signal save
    signal remove

    implicitHeight: Math.max(texts.implicitHeight + 16, 48)
    radius: 10
    color: "transparent"
    border.width: 1
    border.color: PaletteContext.palette.border
    Accessible.role: Accessible.ListItem
    Accessible.name: attachment.name + ", " + attachment.sizeLabel

    Icon {
        id: kind
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: row.attachment.contentType.startsWith("image/") ? "image" : "description"
        size: 18
        color: PaletteContext.palette.muted
    }
    Column {
        id: texts
        anchors.left: kind.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: row.attachment.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
            font.weight: 600
        }
        Text {
            width: parent.width
            text: row.attachment.sizeLabel
            textFormat: Text.PlainText
            color: PaletteContext.palette.faint
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 12
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        IconButton {
            objectName: "saveCopy"
            glyph: "download"
            iconSize: 20
            tip: "Save a copy"
            Accessible.name: "Save a copy of " + row.attachment.name
            enabled: !row.busy
            onClicked: row.save()
        }
        IconButton {
            objectName: "removeFile"
            visible: !row.readOnly
            glyph: "close"
            iconSize: 20
            tip: "Remove"
            Accessible.name: "Remove " + row.attachment.name
            enabled: !row.busy
            onClicked: row.remove()
        }
    }
}
