import QtQuick
import QtQuick.Controls
import Kelvory

// The narrow time view's bar: the shown range, previous and next, and either the count of
// deadlines (on the current range) or the way back to it, and the way to the full-screen timeline.
Item {
    id: bar

    property weekPlan plan
    property bool dayOnly: false
    property bool isCurrent: true

    signal previous
    signal next
    signal today
    signal immersive

    readonly property appPalette palette: PaletteContext.palette

    implicitHeight: 48
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Shown days"

    Text {
        objectName: "rangeTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: navigation.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: WeekViewText.rangeTitle(bar.plan)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: bar.palette.text
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 17
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Row {
        id: navigation
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        IconButton {
            objectName: "previousRange"
            glyph: "chevronLeft"
            tip: WeekViewText.previousTip(bar.dayOnly)
            onClicked: bar.previous()
        }
        IconButton {
            objectName: "nextRange"
            glyph: "chevronRight"
            tip: WeekViewText.nextTip(bar.dayOnly)
            onClicked: bar.next()
        }
        Text {
            objectName: "deadlineCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.isCurrent
            leftPadding: 6
            rightPadding: 6
            text: WeekViewText.deadlineCount(bar.plan.deadlines)
            color: bar.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextAction {
            objectName: "backToToday"
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.isCurrent
            text: WeekViewText.todayLabel(bar.dayOnly)
            onClicked: bar.today()
        }
        IconButton {
            objectName: "immersiveButton"
            glyph: "fullscreen"
            tip: "Timeline that follows the clock"
            onClicked: bar.immersive()
        }
    }
}
