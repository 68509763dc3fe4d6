import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// Invites a person by e-mail address with view or edit rights. The field empties once the
// invitation went through; the chosen right stays.
ColumnLayout {
    id: invite

    property bool busy: false
    property string access: "read"

    signal submit(string address, string access)

    function clear() {
        address.text = ""
    }

    spacing: 8

    FormTextField {
        id: address
        objectName: "inviteAddress"
        Layout.fillWidth: true
        placeholderText: KelvoryApp.exampleEmail
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        Accessible.name: "E-mail address to invite"
        onAccepted: invite.submit(text, invite.access)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: [{ "label": "Can view", "value": "read" }, { "label": "Can edit", "value": "write" }]

            Pill {
                required property var modelData
                text: modelData.label
                selected: invite.access === modelData.value
                onClicked: invite.access = modelData.value
            }
        }
        Item {
            Layout.fillWidth: true
        }
        AccentButton {
            objectName: "inviteButton"
            text: "Invite"
            enabled: !invite.busy
            Accessible.name: text
            onClicked: invite.submit(address.text, invite.access)
        }
    }
}
