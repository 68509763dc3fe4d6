import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// One person a task or group is shared with: initials, name, how they stand, their right and
// the button that removes them. A person with no account yet gets "Copy invite link".
ColumnLayout {
    id: person

    property var share
    property bool busy: false
    property var now: new Date()

    signal changeAccess(string access)
    signal remove
    signal copyInvite

    spacing: 2
    Accessible.role: Accessible.ListItem
    Accessible.name: ShareFacts.personName(share) + ", " + ShareFacts.statusLine(share, now)

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Rectangle {
            width: 32
            height: 32
            radius: 16
            color: "#F0FDFA"

            Text {
                anchors.centerIn: parent
                text: ShareFacts.initials(person.share)
                textFormat: Text.PlainText
                color: "#0F766E"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 11
                font.weight: 700
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: ShareFacts.personName(person.share)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
                font.weight: 600
            }
            Text {
                objectName: "personStatus"
                Layout.fillWidth: true
                text: ShareFacts.statusLine(person.share, person.now)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
            }
        }
        ComboBox {
            id: access
            objectName: "accessChoice"
            readonly property var values: ["read", "write"]
            model: ["Can view", "Can edit"]
            // A right the screen does not know reads as view, the narrower one.
            currentIndex: person.share.access === "write" ? 1 : 0
            enabled: !person.busy
            flat: true
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            Accessible.name: "Right of " + ShareFacts.personName(person.share) + ": " + displayText
            onActivated: index => person.changeAccess(values[index])
        }
        IconButton {
            objectName: "removePerson"
            glyph: "close"
            iconSize: 18
            ink: PaletteContext.palette.faint
            tip: "Remove"
            Accessible.name: "Remove " + ShareFacts.personName(person.share)
            enabled: !person.busy
            onClicked: person.remove()
        }
    }
    TextAction {
        objectName: "copyInviteLink"
        Layout.leftMargin: 42
        visible: person.share.isWaiting && person.share.inviteUrl !== ""
        glyph: "link"
        text: "Copy invite link"
        fontSize: 12.5
        onClicked: person.copyInvite()
    }
}
