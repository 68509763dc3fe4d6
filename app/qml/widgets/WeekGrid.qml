import QtQuick
import QtQuick.Controls
import Kelvory

// A plan as day columns over 24 hours: the heads, the all-day row, and the scrolling hour area
// with every timed task and event as a block, side by side where they overlap; with
// `showUndated`, the undated tasks in a column at the right. Opens at the busy part of the day.
// The blocks of a column are painted as one picture; only the moved block and the one the Tab key
// reaches (the focused one) are items of their own.
// Tasks the person may edit are moved and stretched by pointer or keyboard, and tasks without a
// time are carried onto an hour; every such change is handed on through reschedule().
Item {
    id: grid

    property weekPlan plan
    property date now
    property bool showUndated: false
    // Pixels per hour, between the zoom limits.
    property real hourHeight: 56

    signal open(var todo)
    // The task is to be due at `deadline` with an estimate of `minutes`.
    signal reschedule(var todo, date deadline, int minutes)

    readonly property appPalette palette: PaletteContext.palette
    readonly property var days: plan.days
    // The heads and the columns are made per shown day, not per plan: a new plan of as many days
    // (a reload, the clock's redraw) keeps them and only hands each its day.
    readonly property int shownDays: days.length
    readonly property int dayCount: Math.max(1, shownDays)
    readonly property real rulerWidth: WeekGridMetrics.rulerWidth(Window.width > 0 ? Window.width : width)
    readonly property real columnWidth: hours.width / dayCount
    // The person has scrolled or zoomed: the opening placement is not repeated.
    property bool placed: false
    // A block is being moved or a task carried: the host holds the plan still meanwhile.
    readonly property bool busy: blockDrag.active || taskCarrier.carrying
    // The column the moved block came from, drawn over its neighbours.
    property int dragColumn: -1
    // The block (VisibleBlocks::keyOf) that had the keyboard focus last: when the plan is
    // replaced its new block takes the focus back.
    property string focusedKey: ""
    // The one block the Tab key reaches (the focused one, else the first in time), from which the
    // arrows go on: an item whatever the hours in view, as is the moved one.
    readonly property string tabStopKey: WeekGridMetrics.tabStop(plan, focusedKey)
    // The moved block's opacity, eased over 120 ms as a move begins.
    property real dragOpacity: blockDrag.active ? 0.85 : 1
    Behavior on dragOpacity {
        NumberAnimation { duration: 120 }
    }
    // Handed to the pieces that pick up tasks to carry.
    readonly property alias carrier: taskCarrier

    onPlanChanged: Qt.callLater(refocus)

    BlockDrag {
        id: blockDrag
        hourHeight: grid.hourHeight
        onReschedule: (todo, deadline, minutes) => grid.reschedule(todo, deadline, minutes)
    }

    // Starts a move of a task block from the column of day `dayIndex`.
    function beginDrag(dayIndex, placedTask) {
        if (!blockDrag.begin(plan, dayIndex, placedTask))
            return false
        dragColumn = dayIndex
        return true
    }

    function dragBy(edge, dx, dy) {
        if (edge === 1)
            blockDrag.stretchTopBy(dy)
        else if (edge === 2)
            blockDrag.stretchBottomBy(dy)
        else
            blockDrag.moveBy(dx, dy, columnWidth)
    }

    function endDrag() {
        dragColumn = -1
        blockDrag.finish()
    }

    // A keyboard move of a focused block: the same change a drag by that much hands on.
    function keyMove(dayIndex, placedTask, steps, days, stretch) {
        if (!beginDrag(dayIndex, placedTask))
            return
        focusedKey = WeekGridMetrics.blockKey(placedTask)
        if (stretch)
            blockDrag.stretchSteps(steps)
        else
            blockDrag.moveSteps(steps, days)
        endDrag()
    }

    // The block named `key` in the column of day `dayIndex`, or null.
    function blockOf(dayIndex, key) {
        const column = dayColumns.itemAt(dayIndex)
        return column ? column.blocks.blockOf(key) : null
    }

    // Gives the focus back to the block that had it when a new plan made its item anew (it went
    // to another day, or before or after another kept block), unless the focus has gone elsewhere.
    function refocus() {
        if (focusedKey === "")
            return
        // Focus that fell back to the window or to a container of the grid was the block's.
        const current = Window.activeFocusItem
        let fellBack = current === null || current === Window.contentItem
        for (let item = grid.parent; item && !fellBack; item = item.parent)
            fellBack = item === current
        if (!fellBack)
            return
        for (let d = 0; d < dayColumns.count; ++d) {
            const block = blockOf(d, focusedKey)
            if (block) {
                if (!block.activeFocus)
                    block.forceActiveFocus(Qt.OtherFocusReason)
                return
            }
        }
    }

    // Zooms to `target` pixels per hour, keeping the hour `focus` pixels below the top of the
    // visible area in place.
    function zoomTo(target, focus) {
        const next = WeekGridMetrics.heldHourHeight(target)
        if (Math.abs(next - hourHeight) < 0.01)
            return
        const scroll = WeekGridMetrics.zoomScroll(hours.contentY, focus, hourHeight, next, 24 * next - hours.height)
        placed = true
        hourHeight = next
        hours.contentY = scroll
    }

    // Multiplies the hour height by `factor`, keeping the hour `focus` pixels below the top of
    // the visible area in place.
    function zoom(factor, focus) {
        zoomTo(hourHeight * factor, focus)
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

    // Moves the focus from a block to the previous or next block in time order, scrolled into
    // view (and so made) first.
    function stepFocus(from, step) {
        const next = WeekGridMetrics.stepInTime(plan, WeekGridMetrics.blockKey(from.placed), step, hourHeight)
        if (next.key === undefined)
            return
        focusedKey = next.key
        revealSpan(next.top, next.height)
        const block = blockOf(next.day, next.key)
        if (block)
            block.forceActiveFocus(Qt.TabFocusReason)
    }

    // Scrolls the hours just enough to show the part of a column from `top`, `height` tall.
    function revealSpan(top, height) {
        if (top < hours.contentY)
            hours.contentY = Math.max(0, top)
        else if (top + height > hours.contentY + hours.height)
            hours.contentY = Math.max(0, Math.min(top, Math.min(top + height - hours.height, hours.contentHeight - hours.height)))
    }

    function reveal(block) {
        revealSpan(block.y, block.height)
    }

    // A key on the focused block `block` in the column of day `dayIndex`.
    function blockKey(block, dayIndex, event) {
        const intent = block.keyIntent(event)
        if (intent === null)
            return
        event.accepted = true
        if (intent.press)
            block.press()
        else if (intent.step !== undefined)
            stepFocus(block, intent.step)
        else if (intent.stretch !== undefined)
            keyMove(dayIndex, block.placed, intent.stretch, 0, true)
        else if (intent.steps !== undefined)
            keyMove(dayIndex, block.placed, intent.steps, intent.days, false)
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
                model: grid.shownDays
                delegate: DayHead {
                    required property int index
                    readonly property date shownDate: grid.plan.dayAt(index).date
                    objectName: "dayHead"
                    width: grid.columnWidth
                    height: heads.height
                    label: TimelineFacts.headWeekday(shownDate)
                    number: shownDate.getDate()
                    today: TimelineFacts.isToday(shownDate, grid.now)
                    spoken: TimelineFacts.spokenDay(shownDate, grid.now)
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
            carrier: taskCarrier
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
            interactive: !grid.busy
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

            // Two fingers on a touch screen or a touchpad pinch the hours taller or shorter about
            // their middle.
            PinchHandler {
                id: pinch
                target: null
                property real startHourHeight: 56
                onActiveChanged: {
                    if (active)
                        startHourHeight = grid.hourHeight
                }
                onActiveScaleChanged: {
                    if (active)
                        grid.zoomTo(startHourHeight * activeScale,
                                    pinch.parent.mapToItem(hours, centroid.position.x, centroid.position.y).y)
                }
            }

            Row {
                Repeater {
                    id: dayColumns
                    model: grid.shownDays
                    delegate: Item {
                        id: column

                        required property int index
                        readonly property dayPlan day: grid.plan.dayAt(index)
                        readonly property alias blocks: dayBlocks

                        objectName: "dayColumn"
                        width: grid.columnWidth
                        height: hours.contentHeight
                        z: grid.dragColumn === index ? 1 : 0

                        HourLines {
                            anchors.fill: parent
                            hourHeight: grid.hourHeight
                            color: Qt.rgba(grid.palette.border.r, grid.palette.border.g, grid.palette.border.b, 0.45)
                        }

                        DayBlocks {
                            id: dayBlocks
                            anchors.fill: parent
                            day: column.day
                            dayIndex: column.index
                            hourHeight: grid.hourHeight
                            now: grid.now
                            viewTop: hours.contentY
                            viewHeight: hours.height
                            tabStopKey: grid.tabStopKey
                            drag: blockDrag
                            dragOpacity: grid.dragOpacity
                            onOpen: todo => grid.open(todo)
                            onDragBegan: placed => grid.beginDrag(column.index, placed)
                            onDragMoved: (edge, dx, dy) => grid.dragBy(edge, dx, dy)
                            onDragEnded: grid.endDrag()
                            onBlockFocused: block => {
                                grid.focusedKey = WeekGridMetrics.blockKey(block.placed)
                                grid.reveal(block)
                            }
                            onBlockKey: (block, event) => grid.blockKey(block, column.index, event)
                        }

                        DropHint {
                            objectName: "dropHint"
                            visible: taskCarrier.carry.hovering && taskCarrier.carry.day === column.index
                            x: 1
                            y: taskCarrier.carry.minute / 60 * grid.hourHeight
                            z: 2
                            width: parent.width - 2
                            height: Math.min(taskCarrier.carry.length, 1440 - taskCarrier.carry.minute) / 60 * grid.hourHeight
                            times: taskCarrier.carry.hintText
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
            // The software renderer (offscreen, or without a GPU) works out what to redraw as one
            // region of every changed item, which with thousands of blocks costs more than the
            // drawing. A faint cover over the hours in view, drawn last and moved with every
            // scroll, makes that region a single rectangle from the start.
            Rectangle {
                visible: GraphicsInfo.api === GraphicsInfo.Software
                y: hours.contentY
                width: hours.width
                height: hours.height
                color: "#01000000"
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
            interactive: !grid.busy
            delegate: UndatedCard {
                required property var modelData
                width: ListView.view.width
                task: modelData
                carrier: taskCarrier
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

    TaskCarrier {
        id: taskCarrier
        anchors.fill: parent
        z: 10
        hourArea: hours
        plan: grid.plan
        hourHeight: grid.hourHeight
        columnWidth: grid.columnWidth
        dayCount: grid.dayCount
        onReschedule: (todo, deadline, minutes) => grid.reschedule(todo, deadline, minutes)
    }

    Component.onCompleted: Qt.callLater(place)
}
