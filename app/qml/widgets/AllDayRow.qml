import QtQuick
import Kelvory

// The all-day row of the grid: a leading cell under the ruler, then one strip per shown day.
// Takes no height when no day has an item without a time.
Item {
    id: row

    property weekPlan plan
    property date now
    property real rulerWidth: 46
    // Picks up chips to carry them onto the hours.
    property var carrier: null

    signal open(var todo)

    readonly property appPalette palette: PaletteContext.palette
    readonly property var days: plan.days
    readonly property int shownDays: days.length

    height: WeekGridMetrics.allDayHeight(plan)
    visible: height > 0
    Accessible.role: Accessible.Row
    Accessible.name: "Tasks without a time"

    Rectangle {
        width: row.rulerWidth
        height: parent.height
        color: row.palette.surface

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: row.rulerWidth >= 46
            text: "no time"
            color: row.palette.faint
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 10
        }
        Icon {
            anchors.centerIn: parent
            visible: row.rulerWidth < 46
            name: "schedule"
            size: 12
            color: row.palette.faint
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: row.palette.border
        }
    }

    Row {
        x: row.rulerWidth
        width: row.width - row.rulerWidth
        height: parent.height

        // A strip per shown day rather than per plan: a new plan of as many days keeps them.
        Repeater {
            model: row.shownDays
            delegate: AllDayStrip {
                required property int index
                width: (row.width - row.rulerWidth) / Math.max(1, row.shownDays)
                height: row.height
                items: row.plan.dayAt(index).allDay
                now: row.now
                carrier: row.carrier
                onOpen: todo => row.open(todo)

                Rectangle {
                    width: 1
                    height: parent.height
                    color: row.palette.border
                }
            }
        }
    }
}
