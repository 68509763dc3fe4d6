import QtQuick
import QtQuick.Controls
import Kelvory

// A plan as day columns over 24 hours: the heads, the all-day row, and the scrolling hour area
// with every timed task and event as a block, side by side where they overlap; with
// `showUndated`, the undated tasks in a column at the right. Opens at the busy part of the day.
Item {
    id: grid

    property weekPlan plan
    property date now
    property bool showUndated: false
    // Pixels per hour, between the zoom limits.
    property real hourHeight: 56

    signal open(var todo)

    readonly property appPalette palette: PaletteContext.palette
    readonly property var days: plan.days
    readonly property int dayCount: Math.max(1, days.length)
    readonly property real rulerWidth: WeekGridMetrics.rulerWidth(Window.width > 0 ? Window.width : width)
    readonly property real columnWidth: hours.width / dayCount
    // The person has scrolled or zoomed: the opening placement is not repeated.
    property bool placed: false

    // Multiplies the hour height by `factor`, keeping the hour `focus` pixels below the top of
    // the visible area in place.
    function zoom(factor, focus) {
        const next = WeekGridMetrics.heldHourHeight(hourHeight * factor)
        if (Math.abs(next - hourHeight) < 0.01)
            return
        const scroll = WeekGridMetrics.zoomScroll(hours.contentY, focus, hourHeight, next, 24 * next - hours.height)
        placed = true
        hourHeight = next
        hours.contentY = scroll
    }

    // The opening placement: a single day's busy part fills the view, and the view scrolls to
    // where it begins. Done again whenever the room for the hours changes (the banner above the
    // grid comes or goes) until the person scrolls or zooms; a new plan does not repeat it.
    function place() {
        if (placed || hours.height <= 0 || days.length === 0)
            return
        const window = WeekGridMetrics.openingWindow(plan)
        if (days.length === 1)
            hourHeight = WeekGridMetrics.fillingHourHeight(window, hours.height)
        hours.contentY = WeekGridMetrics.scrollToMinute(window.first, hourHeight, hours.contentHeight - hours.height)
    }

    // Moves the focus from a block to the previous or next task block in time order.
    function stepFocus(from, step) {
        const blocks = []
        for (let d = 0; d < dayColumns.count; ++d) {
            const column = dayColumns.itemAt(d)
            for (let b = 0; b < column.blocks.count; ++b) {
                const block = column.blocks.itemAt(b)
                if (block.focusPolicy !== Qt.NoFocus)
                    blocks.push(block)
            }
        }
        blocks.sort((a, b) => a.placed.window.start - b.placed.window.start)
        const at = blocks.indexOf(from) + step
        if (at >= 0 && at < blocks.length)
            blocks[at].forceActiveFocus(Qt.TabFocusReason)
    }

    // Scrolls the hours just enough to show a focused block.
    function reveal(block) {
        if (block.y < hours.contentY)
            hours.contentY = block.y
        else if (block.y + block.height > hours.contentY + hours.height)
            hours.contentY = Math.min(block.y + block.height - hours.height, hours.contentHeight - hours.height)
    }

    Accessible.role: Accessible.Table
    Accessible.name: "Planner"

    Shortcut {
        sequences: [StandardKey.ZoomIn, "Ctrl+="]
        enabled: grid.visible
        onActivated: grid.zoom(1.4, 0)
    }
    Shortcut {
        sequences: [StandardKey.ZoomOut]
        enabled: grid.visible
        onActivated: grid.zoom(1 / 1.4, 0)
    }

    Item {
        id: proper
        anchors.left: parent.left
        anchors.right: undated.left
        height: parent.height

        Row {
            id: heads
            width: parent.width
            height: 48

            Rectangle {
                id: zoomCorner
                width: grid.rulerWidth
                height: parent.height
                color: grid.palette.surface

                Column {
                    anchors.centerIn: parent

                    IconButton {
                        objectName: "tallerHours"
                        width: grid.rulerWidth < 46 ? 24 : 34
                        height: 22
                        glyph: "expandLess"
                        iconSize: grid.rulerWidth < 46 ? 15 : 17
                        tip: "Taller hours"
                        enabled: grid.hourHeight < WeekGridMetrics.tallestHour
                        onClicked: grid.zoom(1.4, 0)
                    }
                    IconButton {
                        objectName: "shorterHours"
                        width: grid.rulerWidth < 46 ? 24 : 34
                        height: 22
                        glyph: "expandMore"
                        iconSize: grid.rulerWidth < 46 ? 15 : 17
                        tip: "Shorter hours"
                        enabled: grid.hourHeight > WeekGridMetrics.shortestHour
                        onClicked: grid.zoom(1 / 1.4, 0)
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: grid.palette.border
                }
            }

            Repeater {
                model: grid.days
                delegate: DayHead {
                    required property var modelData
                    objectName: "dayHead"
                    width: grid.columnWidth
                    height: heads.height
                    label: TimelineFacts.headWeekday(modelData.date)
                    number: modelData.date.getDate()
                    today: TimelineFacts.isToday(modelData.date, grid.now)
                    spoken: TimelineFacts.spokenDay(modelData.date, grid.now)
                }
            }
        }

        AllDayRow {
            id: allDay
            objectName: "allDayRow"
            anchors.top: heads.bottom
            width: parent.width
            plan: grid.plan
            now: grid.now
            rulerWidth: grid.rulerWidth
            onOpen: todo => grid.open(todo)
        }

        HourRuler {
            objectName: "hourRuler"
            anchors.top: hours.top
            width: grid.rulerWidth
            height: hours.height
            hourHeight: grid.hourHeight
            offset: hours.contentY
            color: grid.palette.faint
            fontFamily: PaletteContext.theme.fontFamily
            clip: true

            // Over the ruler the wheel zooms without Ctrl.
            WheelHandler {
                onWheel: event => grid.zoom(event.angleDelta.y > 0 ? 1.15 : 1 / 1.15, point.position.y)
            }
        }

        Flickable {
            id: hours
            objectName: "hourArea"
            x: grid.rulerWidth
            anchors.top: allDay.visible ? allDay.bottom : heads.bottom
            anchors.bottom: parent.bottom
            width: parent.width - grid.rulerWidth
            contentWidth: width
            contentHeight: 24 * grid.hourHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            onHeightChanged: Qt.callLater(grid.place)
            onMovementStarted: grid.placed = true

            // Ctrl and the wheel zoom about the pointer, a wheel step up making hours taller.
            WheelHandler {
                id: wheelZoom
                acceptedModifiers: Qt.ControlModifier
                onWheel: event => grid.zoom(event.angleDelta.y > 0 ? 1.15 : 1 / 1.15,
                                            wheelZoom.parent.mapToItem(hours, point.position.x, point.position.y).y)
            }

            Row {
                Repeater {
                    id: dayColumns
                    model: grid.days
                    delegate: Item {
                        id: column

                        required property var modelData
                        required property int index
                        readonly property var day: modelData
                        readonly property alias blocks: blockRepeater

                        objectName: "dayColumn"
                        width: grid.columnWidth
                        height: hours.contentHeight

                        HourLines {
                            anchors.fill: parent
                            hourHeight: grid.hourHeight
                            color: Qt.rgba(grid.palette.border.r, grid.palette.border.g, grid.palette.border.b, 0.45)
                        }

                        Repeater {
                            id: blockRepeater
                            model: column.day.timed
                            delegate: TaskBlock {
                                required property var modelData
                                readonly property var geometry: WeekGridMetrics.blockGeometry(column.day, modelData, grid.hourHeight)
                                readonly property real laneWidth: grid.columnWidth / modelData.lanes

                                objectName: "taskBlock"
                                x: modelData.lane * laneWidth + 1
                                y: geometry.top
                                width: laneWidth - 2
                                height: geometry.height
                                placed: modelData
                                now: grid.now
                                showTimes: geometry.height >= 34 && laneWidth >= 74
                                maxLines: geometry.height >= 34 ? 3 : 1
                                onTapped: grid.open(modelData.todo)
                                onStepFocus: step => grid.stepFocus(this, step)
                                onActiveFocusChanged: {
                                    if (activeFocus)
                                        grid.reveal(this)
                                }
                            }
                        }

                        NowLine {
                            objectName: "nowLine"
                            visible: TimelineFacts.isToday(column.day.date, grid.now)
                            y: WeekGridMetrics.nowLineTop(grid.now, grid.hourHeight) - 3
                            width: parent.width
                        }

                        Rectangle {
                            width: 1
                            height: parent.height
                            color: grid.palette.border
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: undated
        objectName: "undatedColumn"
        anchors.right: parent.right
        width: grid.showUndated ? 190 : 0
        height: parent.height
        visible: grid.showUndated
        color: grid.palette.surface

        Rectangle {
            width: 1
            height: parent.height
            color: grid.palette.border
        }

        DayHead {
            id: undatedHead
            x: 1
            width: parent.width - 1
            height: 48
            label: "UNDATED"
            number: grid.plan.undated.length
            spoken: "Undated, " + grid.plan.undated.length + " tasks"
        }

        ListView {
            objectName: "undatedList"
            anchors.top: undatedHead.bottom
            anchors.bottom: parent.bottom
            x: 9
            width: parent.width - 17
            topMargin: 8
            bottomMargin: 8
            spacing: 6
            clip: true
            model: grid.plan.undated
            delegate: UndatedCard {
                required property var modelData
                width: ListView.view.width
                task: modelData
                onClicked: grid.open(modelData)
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                visible: grid.plan.undated.length === 0
                text: "Everything has a date."
                color: grid.palette.faint
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Component.onCompleted: Qt.callLater(place)
}
