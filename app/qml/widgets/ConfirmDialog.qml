import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// Asks before something that cannot be undone: a title, a text, a text button that cancels and
// a filled button that confirms. Escape or a click outside cancels.
Popup {
    id: dialog

    property string title
    property string body
    property string confirmText
    property string cancelText: "Cancel"
    property var confirmAction: null

    signal confirmed

    // Opens the question; `confirm` runs only when the filled button is pressed.
    function ask(title, body, confirmText, confirm, cancelText) {
        dialog.title = title
        dialog.body = body
        dialog.confirmText = confirmText
        dialog.cancelText = cancelText || "Cancel"
        dialog.confirmAction = confirm
        open()
    }

    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    width: Math.min(400, parent.width - 32)
    modal: true
    focus: true
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}

    onOpened: confirmButton.forceActiveFocus()

    background: Rectangle {
        radius: 20
        color: PaletteContext.palette.surface
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: title
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 18
            font.weight: 800
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 10
            visible: dialog.body !== ""
            text: dialog.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PaletteContext.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignRight
            spacing: 8

            TextAction {
                objectName: "confirmCancel"
                text: dialog.cancelText
                KeyNavigation.right: confirmButton
                onClicked: dialog.close()
            }
            AccentButton {
                id: confirmButton
                objectName: "confirmButton"
                text: dialog.confirmText
                Accessible.name: text
                onClicked: {
                    const confirm = dialog.confirmAction
                    dialog.close()
                    dialog.confirmed()
                    if (confirm)
                        confirm()
                }
            }
        }
    }
}
