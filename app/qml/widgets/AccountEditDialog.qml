import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// "Edit account": name, user name and e-mail address, filled from the signed-in person. Save
// sends them and closes on success; a failure shows above the fields and the dialog stays open
// with what was typed. Cancel, Escape or a click outside close it without saving. Made for one
// opening: its owner destroys it once closed, fields and all.
Popup {
    id: dialog
    objectName: "accountEditDialog"

    readonly property alias editState: editState

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    width: Math.min(440, parent.width - 32)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}

    onOpened: nameField.forceActiveFocus()

    AccountEditState {
        id: editState
        auth: KelvoryApp.auth
        onSaved: dialog.close()
    }

    background: Rectangle {
        radius: 20
        color: PaletteContext.palette.surface
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: "Edit account"
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            text: "Edit account"
            textFormat: Text.PlainText
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 18
            font.weight: 800
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "accountError"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            visible: editState.error !== ""
            text: editState.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#F43F5E"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        FieldLabel {
            text: "Name"
        }
        FormTextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            text: editState.name
            Accessible.name: "Name"
            onTextEdited: editState.name = text
            Keys.onReturnPressed: editState.save()
            Keys.onEnterPressed: editState.save()
        }
        FieldLabel {
            text: "Username"
        }
        FormTextField {
            objectName: "usernameField"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            text: editState.username
            errorText: editState.usernameProblem
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            Accessible.name: "Username"
            onTextEdited: editState.username = text
            Keys.onReturnPressed: editState.save()
            Keys.onEnterPressed: editState.save()
        }
        FieldLabel {
            text: "Email"
        }
        FormTextField {
            id: emailField
            objectName: "emailField"
            Layout.fillWidth: true
            text: editState.email
            errorText: editState.emailProblem
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            Accessible.name: "Email"
            KeyNavigation.tab: cancelButton
            onTextEdited: editState.email = text
            Keys.onReturnPressed: editState.save()
            Keys.onEnterPressed: editState.save()
        }

        RowLayout {
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextAction {
                id: cancelButton
                objectName: "accountCancel"
                text: "Cancel"
                KeyNavigation.tab: saveButton
                onClicked: dialog.close()
            }
            AccentButton {
                id: saveButton
                objectName: "accountSave"
                text: "Save"
                busy: editState.saving
                Accessible.name: text
                KeyNavigation.tab: nameField
                Keys.onReturnPressed: editState.save()
                Keys.onEnterPressed: editState.save()
                onClicked: editState.save()
            }
        }
    }
}
