import QtQuick
import Kelvory

// What runs now, at the top of the full-screen timeline: a "NOW" badge, the title, and the time
// left with the number of other items running.
Rectangle {
    id: banner

    property placedTask running
    property int more: 0
    property date now

    implicitHeight: lines.implicitHeight + 19
    radius: 13
    color: "#16182b"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Now: " + title.text + ", " + left.text

    Rectangle {
        id: badge
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 6
        radius: height / 2
        color: "#f43f5e"

        Text {
            id: badgeText
            anchors.centerIn: parent
            text: "NOW"
            color: "white"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.8
        }
    }

    Column {
        id: lines
        anchors.left: badge.right
        anchors.leftMargin: 11
        anchors.right: parent.right
        anchors.rightMargin: 13
        y: 9

        Text {
            id: title
            objectName: "immersiveBannerTitle"
            width: parent.width
            text: WeekViewText.itemTitle(banner.running)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            id: left
            objectName: "immersiveBannerLeft"
            width: parent.width
            text: WeekViewText.timeLeft(banner.running, banner.now, banner.more)
            elide: Text.ElideRight
            color: "#c8cde0"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 12
        }
    }
}
