import QtQuick
import QtQuick.Controls
import Kelvory

// The wide layout's bar above the grid: the shown range, previous and next, the way back to the
// present when elsewhere, and at the right the count of deadlines and the way to the full-screen
// timeline.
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

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "gridTitle"
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 8
            text: WeekViewText.gridTitle(bar.plan, bar.dayOnly)
            textFormat: Text.PlainText
            color: bar.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconButton {
            objectName: "previousRange"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "chevronLeft"
            tip: WeekViewText.previousTip(bar.dayOnly)
            onClicked: bar.previous()
        }
        IconButton {
            objectName: "nextRange"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "chevronRight"
            tip: WeekViewText.nextTip(bar.dayOnly)
            onClicked: bar.next()
        }
        TextAction {
            objectName: "backToToday"
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.isCurrent
            text: WeekViewText.todayLabel(bar.dayOnly)
            onClicked: bar.today()
        }
    }

    Text {
        objectName: "deadlineCount"
        anchors.right: immersiveAction.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: WeekViewText.deadlineCount(bar.plan.deadlines)
        color: bar.palette.muted
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 13
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    TextAction {
        id: immersiveAction
        objectName: "immersiveButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        glyph: "fullscreen"
        text: "Immersive"
        onClicked: bar.immersive()
    }
}
