import QtQuick
import QtQuick.Layouts
import Kelvory

// The signed-in person: a round avatar with their initials, their name, address and user name,
// and the button that opens the account dialog. Takes no space when nobody is signed in.
SettingsSection {
    id: section
    objectName: "accountSection"

    readonly property var auth: KelvoryApp.auth
    readonly property var user: auth.user

    function openEditor() {
        editDialog.createObject(section).open()
    }

    visible: auth.hasUser
    title: "Account"

    RowLayout {
        Layout.fillWidth: true
        spacing: 14

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            color: "#0D9488"
            Accessible.ignored: true

            Text {
                anchors.centerIn: parent
                text: section.user.initials
                textFormat: Text.PlainText
                color: "white"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "accountName"
                Layout.fillWidth: true
                text: section.user.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "accountEmail"
                Layout.fillWidth: true
                text: section.user.email
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "accountUsername"
                Layout.fillWidth: true
                visible: section.user.username !== ""
                text: "@" + section.user.username
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    OutlinedAction {
        objectName: "editAccount"
        Layout.topMargin: 6
        text: "Edit account"
        onClicked: section.openEditor()
    }

    Component {
        id: editDialog
        AccountEditDialog {
            onClosed: destroy()
        }
    }
}
