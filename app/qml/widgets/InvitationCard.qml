import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// One pending invitation: who shares what, and the two answers.
Rectangle {
    id: card

    required property invitation invitation

    signal accept
    signal decline

    readonly property appPalette palette: PaletteContext.palette
    readonly property string sentence: invitation.fromName + " shared the " + invitation.targetKind + " "
                                       + invitation.targetName + " with you. You can " + invitation.accessLabel + "."

    implicitHeight: content.implicitHeight + 28
    radius: 14
    color: palette.surface
    border.width: 1
    border.color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.45)
    Accessible.role: Accessible.Grouping
    Accessible.name: "Invitation: " + sentence

    // The service's text, made safe to set inside styled text.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6

        Row {
            spacing: 6
            Icon {
                name: "mailUnread"
                size: 17
                color: "#0d9488"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Invitation"
                color: card.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                font.letterSpacing: 0.4
            }
        }

        // The names are the service's text: escaped before they are set in bold.
        Text {
            Layout.fillWidth: true
            textFormat: Text.StyledText
            text: "<b>" + card.escaped(card.invitation.fromName) + "</b> shared the " + card.escaped(card.invitation.targetKind)
                  + " <b>" + card.escaped(card.invitation.targetName) + "</b> with you. You can "
                  + card.escaped(card.invitation.accessLabel) + "."
            wrapMode: Text.Wrap
            color: card.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                Layout.fillWidth: true
                text: card.invitation.fromEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
            }
            Button {
                objectName: "declineButton"
                text: "No thanks"
                flat: true
                font.capitalization: Font.MixedCase
                Accessible.name: "No thanks to " + card.invitation.targetName
                Accessible.onPressAction: card.decline()
                onClicked: card.decline()
            }
            AccentButton {
                objectName: "acceptButton"
                text: "Accept"
                topPadding: 9
                bottomPadding: 9
                leftPadding: 16
                rightPadding: 16
                Accessible.name: "Accept " + card.invitation.targetName
                onClicked: card.accept()
            }
        }
    }
}
