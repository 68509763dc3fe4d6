import QtQuick
import Kelvory

// Over the list of a group somebody else shares with the person: who shares it and what the
// person may do. The same pale teal in both themes.
Rectangle {
    id: banner

    required property category group

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: "#f0fdfa"
    border.width: 1
    border.color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.35)
    Accessible.role: Accessible.StaticText
    Accessible.name: GroupFacts.bannerText(group)

    Row {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        Icon {
            name: banner.group.canEdit ? "group" : "visibility"
            size: 17
            color: "#0f766e"
        }
        Text {
            objectName: "sharedBannerText"
            width: parent.width - 27
            anchors.verticalCenter: parent.verticalCenter
            text: GroupFacts.bannerText(banner.group)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#0f766e"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }
}
