import QtQuick
import Kelvory

// A dark card naming what runs now, how long is left until its deadline and how many more items
// run. A tap or Enter opens the task; an event only shows and reads itself. A plain item, so the
// role set here is the one reported.
Item {
    id: banner

    property placedTask placed
    property int more: 0
    property date now

    signal tapped

    function press() {
        if (!placed.isEvent)
            tapped()
    }

    implicitHeight: content.implicitHeight + 24
    activeFocusOnTab: true
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: "Now: " + WeekViewText.itemTitle(placed) + ", " + dueLine.text + moreLine.text
    Accessible.focusable: true
    Accessible.onPressAction: banner.press()
    Keys.onReturnPressed: banner.press()
    Keys.onEnterPressed: banner.press()
    Keys.onSpacePressed: banner.press()

    MouseArea {
        anchors.fill: parent
        onClicked: banner.press()
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "#16182b"
        border.width: banner.activeFocus ? 2 : 0
        border.color: PaletteContext.palette.accent
    }

    Row {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: nowText.implicitWidth + 12
            height: 20
            radius: 10
            color: "#f43f5e"

            Text {
                id: nowText
                anchors.centerIn: parent
                text: "NOW"
                color: "white"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 0.8
            }
        }

        Column {
            width: content.width - nowText.implicitWidth - 22
            spacing: 2

            Text {
                objectName: "bannerTitle"
                width: parent.width
                text: WeekViewText.itemTitle(banner.placed)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Row {
                width: parent.width

                Text {
                    id: dueLine
                    objectName: "bannerDue"
                    text: WeekViewText.bannerDue(banner.placed, banner.now)
                    color: "white"
                    opacity: 0.85
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    id: moreLine
                    objectName: "bannerMore"
                    text: WeekViewText.bannerMore(banner.more)
                    textFormat: Text.PlainText
                    color: "#c8cde0"
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
