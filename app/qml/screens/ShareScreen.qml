import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// The page on which the owner of a task or a group decides who else sees it: people invited by
// address with view or edit rights, and one public read-only link. It lies over the whole
// window; the back button or Escape leaves it.
Popup {
    id: page
    objectName: "shareScreen"

    property string title
    property var categoryId: null
    property var todoId: null
    readonly property alias shareState: shareState

    function copy(text, what) {
        ClipboardText.copy(text)
        brief.show((what || "Link") + " copied.")
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onOpened: back.forceActiveFocus()

    background: Rectangle {
        color: PaletteContext.palette.background
    }

    ShareScreenState {
        id: shareState
        auth: KelvoryApp.auth
        todos: KelvoryApp.todos
        categoryId: page.categoryId
        todoId: page.todoId
        onToast: message => brief.show(message)
        onInvited: invite.clear()
        Component.onCompleted: load()
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Pane
        Accessible.name: "Share " + page.title
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 16
            color: PaletteContext.palette.surface

            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 16
                spacing: 8

                IconButton {
                    id: back
                    objectName: "shareBack"
                    glyph: "arrowBack"
                    tip: "Back"
                    onClicked: page.close()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Text {
                        text: "Share"
                        textFormat: Text.PlainText
                        color: PaletteContext.palette.text
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 20
                        font.weight: 800
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        Layout.fillWidth: true
                        text: page.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: PaletteContext.palette.muted
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: PaletteContext.palette.border
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: shareState.loading
                running: visible
                Accessible.name: "Loading who sees it"
            }

            ColumnLayout {
                objectName: "shareError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: !shareState.loading && shareState.error !== ""
                spacing: 12

                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "cloudOff"
                    size: 48
                    color: PaletteContext.palette.faint
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: shareState.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 15
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                AccentButton {
                    objectName: "shareRetry"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Try again"
                    Accessible.name: text
                    onClicked: shareState.load()
                }
            }

            Flickable {
                id: scroller
                anchors.fill: parent
                visible: !shareState.loading && shareState.error === ""
                contentHeight: cards.implicitHeight + 16 + 40
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                // Pulling the list down past its top reads the sharing anew.
                onDragEnded: if (contentY < -60) shareState.load()

                ColumnLayout {
                    id: cards
                    x: Math.max(16, (scroller.width - 640) / 2)
                    y: 16
                    width: Math.min(640, scroller.width - 32)
                    spacing: 16

                    ShareCard {
                        objectName: "linkCard"
                        Layout.fillWidth: true
                        title: "Anyone with the link"
                        subtitle: "Read-only, no account needed."
                        action: [
                            AccentButton {
                                objectName: "createLink"
                                visible: !shareState.info.hasLink
                                text: "Create"
                                enabled: !shareState.busy
                                Accessible.name: "Create a public link"
                                onClicked: shareState.publish()
                            },
                            TextAction {
                                objectName: "turnOffLink"
                                visible: shareState.info.hasLink
                                text: "Turn off"
                                enabled: !shareState.busy
                                Accessible.name: "Turn off the public link"
                                onClicked: shareState.unpublish()
                            }
                        ]

                        Text {
                            Layout.fillWidth: true
                            visible: !shareState.info.hasLink
                            text: "No public link yet. Create one to share without inviting people."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: PaletteContext.palette.muted
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 14
                        }
                        UrlBox {
                            Layout.fillWidth: true
                            visible: shareState.info.hasLink
                            url: shareState.info.link.url
                            onCopy: page.copy(shareState.info.link.url)
                        }
                        Row {
                            visible: shareState.info.hasLink
                            spacing: 6

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "visibility"
                                size: 15
                                color: PaletteContext.palette.faint
                            }
                            Text {
                                objectName: "viewsLine"
                                anchors.verticalCenter: parent.verticalCenter
                                text: ShareFacts.viewsLine(shareState.info.link, new Date())
                                textFormat: Text.PlainText
                                color: PaletteContext.palette.muted
                                font.family: PaletteContext.theme.fontFamily
                                font.pixelSize: 13
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        Switch {
                            objectName: "showFinished"
                            visible: shareState.info.hasLink && shareState.isList
                            text: "Show finished tasks"
                            checked: shareState.info.link.showCompleted
                            enabled: !shareState.busy
                            font.family: PaletteContext.theme.fontFamily
                            Accessible.name: text
                            onToggled: shareState.setShowCompleted(checked)
                        }
                        TextAction {
                            objectName: "resetLink"
                            visible: shareState.info.hasLink
                            glyph: "refresh"
                            text: "Reset link"
                            enabled: !shareState.busy
                            onClicked: confirm.ask("Reset the link?", "The current link stops working for everyone you sent it to.",
                                                   "Reset", () => shareState.rotate())
                        }
                    }

                    ShareCard {
                        objectName: "peopleCard"
                        Layout.fillWidth: true
                        title: "People with access"
                        subtitle: "They sign in to their own Kelvory account to see it."

                        InviteRow {
                            id: invite
                            Layout.fillWidth: true
                            busy: shareState.busy
                            onSubmit: (address, access) => shareState.invite(address, access)
                        }
                        Text {
                            Layout.topMargin: 6
                            visible: shareState.info.shares.length === 0
                            text: "Nobody else yet."
                            textFormat: Text.PlainText
                            color: PaletteContext.palette.faint
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 14
                        }
                        Repeater {
                            model: shareState.info.shares

                            PersonRow {
                                required property var modelData
                                Layout.fillWidth: true
                                share: modelData
                                busy: shareState.busy
                                onChangeAccess: access => shareState.setAccess(modelData, access)
                                onRemove: confirm.ask("Remove " + ShareFacts.personName(modelData) + "?",
                                                      "They lose access straight away.", "Remove",
                                                      () => shareState.revoke(modelData))
                                onCopyInvite: page.copy(modelData.inviteUrl, "Invite link")
                            }
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirm
    }

    BriefMessage {
        id: brief
        parent: Overlay.overlay
    }
}
