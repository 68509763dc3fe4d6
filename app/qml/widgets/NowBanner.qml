import QtQuick
import QtQuick.Controls
import Kelvory

// A dark card naming what runs now, how long is left until its deadline and how many more items
// run. A tap opens the task; an event only shows itself.
AbstractButton {
    id: banner

    property placedTask placed
    property int more: 0
    property date now

    signal tapped

    padding: 12
    focusPolicy: placed.isEvent ? Qt.NoFocus : Qt.StrongFocus
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: "Now: " + WeekViewText.itemTitle(placed) + ", " + dueLine.text + moreLine.text
    Accessible.onPressAction: banner.clicked()
    Keys.onReturnPressed: banner.clicked()
    Keys.onEnterPressed: banner.clicked()
    onClicked: {
        if (!placed.isEvent)
            tapped()
    }

    background: Rectangle {
        radius: 12
        color: "#16182b"
        border.width: banner.visualFocus ? 2 : 0
        border.color: PaletteContext.palette.accent
    }

    contentItem: Row {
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
            width: banner.availableWidth - nowText.implicitWidth - 22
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
