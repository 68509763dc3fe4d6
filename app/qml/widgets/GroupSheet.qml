import QtQuick
import QtQuick.Controls
import Kelvory

// Who sees a group, and for the person's own group the way to share it.
BottomSheet {
    id: sheet

    property category group

    signal share(var group)

    readonly property appPalette palette: PaletteContext.palette

    function openFor(category) {
        group = category
        open()
    }

    title: group.name

    contentItem: Column {
        Row {
            x: 20
            width: sheet.width - 40
            spacing: 12
            bottomPadding: 12

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: sheet.group.colorValue
            }
            Column {
                width: parent.width - 26
                Text {
                    width: parent.width
                    text: sheet.group.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: sheet.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "groupAudience"
                    width: parent.width
                    text: GroupFacts.audience(sheet.group)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: sheet.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Rectangle {
            width: sheet.width
            height: 1
            color: sheet.palette.border
        }

        AbstractButton {
            id: shareEntry
            objectName: "shareGroupEntry"
            visible: sheet.group.isMine
            width: sheet.width
            leftPadding: 20
            rightPadding: 20
            topPadding: 10
            bottomPadding: 10
            hoverEnabled: true
            focus: visible
            Accessible.name: "Share this group"
            Accessible.description: "Invite people, or create a public link"
            Accessible.onPressAction: clicked()
            onClicked: {
                sheet.close()
                sheet.share(sheet.group)
            }
            background: Rectangle {
                color: shareEntry.down ? Qt.rgba(0.5, 0.5, 0.5, 0.16)
                     : shareEntry.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
                border.width: shareEntry.visualFocus ? 2 : 0
                border.color: sheet.palette.accent
            }
            contentItem: Row {
                spacing: 16
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "share"
                    size: 22
                    color: sheet.palette.muted
                }
                Column {
                    Text {
                        text: "Share this group"
                        color: sheet.palette.text
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                    Text {
                        text: "Invite people, or create a public link"
                        color: sheet.palette.muted
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 13
                    }
                }
            }
        }

        Row {
            visible: !sheet.group.isMine
            x: 20
            width: sheet.width - 40
            topPadding: 14
            spacing: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: GroupFacts.accessLine(sheet.group) + ". " + GroupFacts.askLine(sheet.group)

            Icon {
                name: sheet.group.canEdit ? "edit" : "visibility"
                size: 22
                color: sheet.palette.muted
            }
            Column {
                width: parent.width - 38
                Text {
                    width: parent.width
                    text: GroupFacts.accessLine(sheet.group)
                    wrapMode: Text.Wrap
                    color: sheet.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "groupAskLine"
                    width: parent.width
                    text: GroupFacts.askLine(sheet.group)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: sheet.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
