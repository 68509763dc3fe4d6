import QtQuick
import QtQuick.Controls
import Kelvory

// The full-screen timeline: one day or one week of tasks and events over the busy hours, with
// the present held 42 % down while it follows the clock (read again every 20 seconds), a banner
// of what runs now, and a control bar that hides 3 seconds after the last input (a mouse move, a
// key, a tap, a drag or the wheel). Tapping a task opens the editor; Escape or "Leave" ends it.
// The keyboard scrolls (Up, Down, Page Up, Page Down) and zooms (Ctrl and plus or minus); on a
// block the arrows go through the blocks in time order. The blocks of a day are painted as one
// picture, as in the week grid; only the one the Tab key reaches is an item of its own.
Popup {
    id: page
    objectName: "immersiveScreen"

    property bool dayOnly: false
    // A fixed moment to draw against instead of the running clock.
    property var clock: null
    // Take the whole screen while shown, and give the window back as it was afterwards.
    property bool fullScreen: true
    property bool controlsVisible: true

    readonly property alias viewState: weekState
    readonly property alias timeline: timeline
    readonly property appPalette palette: PaletteContext.palette
    readonly property var auth: KelvoryApp.auth
    readonly property real rulerWidth: width >= 520 ? 46 : 26
    readonly property var days: weekState.plan.days
    // Columns and heads per shown day, kept over a new plan of as many days.
    readonly property int shownDays: days.length
    readonly property real columnWidth: (width - rulerWidth) / Math.max(1, shownDays)
    property int visibilityBefore: Window.Windowed
    // The block (VisibleBlocks::keyOf) with the keyboard focus last, and the one block the Tab
    // key reaches: that one while the plan holds it, else the first in time.
    property string focusedKey: ""
    readonly property string tabStopKey: WeekGridMetrics.tabStop(weekState.plan, focusedKey)

    // Any input shows the controls, which hide again 3 seconds after the last.
    function wake() {
        controlsVisible = true
        hideTimer.restart()
    }

    function openTask(todo) {
        editorComponent.createObject(page.parent, { "todo": todo }).open()
    }

    function step(delta) {
        weekState.step(delta)
        timeline.stepped()
        wake()
    }

    // The block named `key` in the column of day `dayIndex`, or null.
    function blockOf(dayIndex, key) {
        const column = dayColumns.itemAt(dayIndex)
        return column ? column.blocks.blockOf(key) : null
    }

    // Moves the focus from a block to the previous or next block in time order, scrolled into
    // view (and so made) first.
    function stepFocus(from, step) {
        const next = WeekGridMetrics.stepInTime(weekState.plan, WeekGridMetrics.blockKey(from.placed), step,
                                                timeline.hourHeight)
        if (next.key === undefined)
            return
        focusedKey = next.key
        timeline.reveal(next.top - timeline.firstHour * timeline.hourHeight, next.height)
        const block = blockOf(next.day, next.key)
        if (block)
            block.forceActiveFocus(Qt.TabFocusReason)
    }

    // A key on a focused block: Enter opens its task and the arrows move the focus (a block here
    // is not moved); any other key goes on to the timeline.
    function blockKey(block, event) {
        wake()
        const intent = block.keyIntent(event)
        if (intent === null) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (intent.press)
            block.press()
        else if (intent.step !== undefined)
            stepFocus(block, intent.step)
    }

    // Keys on the timeline: scrolling and zoom.
    function key(event) {
        const zoomIn = event.key === Qt.Key_Plus || event.key === Qt.Key_Equal
        const ctrl = event.modifiers & Qt.ControlModifier
        if (ctrl && zoomIn)
            timeline.zoomTo(timeline.hourHeight * 1.4, area.height / 2)
        else if (ctrl && event.key === Qt.Key_Minus)
            timeline.zoomTo(timeline.hourHeight / 1.4, area.height / 2)
        else if (event.key === Qt.Key_Up)
            timeline.scrollBy(-48)
        else if (event.key === Qt.Key_Down)
            timeline.scrollBy(48)
        else if (event.key === Qt.Key_PageUp)
            timeline.scrollBy(-area.height * 0.9)
        else if (event.key === Qt.Key_PageDown)
            timeline.scrollBy(area.height * 0.9)
        else
            return
        event.accepted = true
    }

    function setSpan(single) {
        weekState.dayOnly = single
        timeline.follow()
        wake()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onOpened: {
        const window = parent.Window.window
        if (fullScreen && window) {
            visibilityBefore = window.visibility
            window.visibility = Window.FullScreen
        }
        wake()
        content.forceActiveFocus()
    }
    onClosed: {
        hideTimer.stop()
        const window = parent ? parent.Window.window : null
        if (fullScreen && window && window.visibility === Window.FullScreen)
            window.visibility = visibilityBefore
    }

    background: Rectangle {
        color: page.palette.background
    }

    WeekViewState {
        id: weekState
        source: KelvoryApp.todos
        dayOnly: page.dayOnly
        weekStartsOn: page.auth.hasUser ? page.auth.user.weekStartsOn : 1
        showWeekend: page.auth.hasUser && page.auth.user.showWeekend
        tickInterval: 20000
        ticking: page.visible && page.clock === null
        now: page.clock === null ? new Date() : page.clock
    }

    ImmersiveTimeline {
        id: timeline
        plan: weekState.plan
        now: weekState.now
        viewportHeight: area.height
    }

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: page.controlsVisible = false
    }

    Component {
        id: editorComponent
        TodoEditor {
            onClosed: destroy()
        }
    }

    UndatedSheet {
        id: undatedSheet
        todos: weekState.plan.undated
        onOpenTask: todo => page.openTask(todo)
    }

    contentItem: Item {
        id: content

        focus: true
        Accessible.role: Accessible.Pane
        Accessible.name: "Timeline that follows the clock"
        Keys.onPressed: event => {
            page.wake()
            event.accepted = false
            page.key(event)
        }

        // Only a mouse that moves is input: the window repeats hover events for a resting
        // pointer whenever the scene redraws, and those must not keep the controls up.
        HoverHandler {
            property point last: Qt.point(-1, -1)
            onPointChanged: {
                const at = point.position
                if (at.x !== last.x || at.y !== last.y) {
                    last = at
                    page.wake()
                }
            }
        }
        TapHandler {
            onTapped: page.wake()
        }

        Column {
            id: top
            width: parent.width

            Item {
                width: parent.width
                height: weekState.hasRunning ? banner.height + 16 : 0
                visible: weekState.hasRunning

                ImmersiveBanner {
                    id: banner
                    objectName: "immersiveBanner"
                    x: 10
                    y: 8
                    width: parent.width - 20
                    running: weekState.running
                    more: weekState.moreRunning
                    now: weekState.now
                }
            }
            ImmersiveHeads {
                width: parent.width
                plan: weekState.plan
                now: weekState.now
                rulerWidth: page.rulerWidth
            }
            AllDayRow {
                width: parent.width
                plan: weekState.plan
                now: weekState.now
                rulerWidth: page.rulerWidth
                onOpen: todo => page.openTask(todo)
            }
        }

        Item {
            id: area
            objectName: "timelineArea"
            anchors.top: top.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true

            HourRuler {
                objectName: "immersiveRuler"
                width: page.rulerWidth
                height: area.height
                hourHeight: timeline.hourHeight
                offset: timeline.offset
                firstHour: timeline.firstHour
                lastHour: timeline.lastHour
                color: page.palette.faint
                fontFamily: PaletteContext.theme.fontFamily
            }

            // Under the blocks: a tap on a block is the block's, and opens its task; a drag or a
            // pinch, on a block or not, moves or zooms the grid.
            Item {
                anchors.fill: parent

                DragHandler {
                    id: dragger
                    target: null
                    maximumPointCount: 1
                    onActiveChanged: {
                        if (active) {
                            timeline.gestureStarted(centroid.position.y)
                            page.wake()
                        }
                    }
                    onCentroidChanged: {
                        if (active)
                            timeline.dragTo(centroid.position.y)
                    }
                }
                PinchHandler {
                    target: null
                    onActiveChanged: {
                        if (active) {
                            timeline.gestureStarted(centroid.position.y)
                            page.wake()
                        }
                    }
                    onActiveScaleChanged: {
                        if (active)
                            timeline.pinchTo(activeScale)
                    }
                }
                WheelHandler {
                    onWheel: event => {
                        if (point.position.x < page.rulerWidth)
                            timeline.zoomTo(timeline.hourHeight * (event.angleDelta.y > 0 ? 1.15 : 1 / 1.15), point.position.y)
                        else
                            timeline.scrollBy(-event.angleDelta.y / 120 * 48)
                        page.wake()
                    }
                }
            }

            Row {
                id: columns
                x: page.rulerWidth
                y: -timeline.offset

                Repeater {
                    id: dayColumns
                    model: page.shownDays
                    delegate: Item {
                        id: column

                        required property int index
                        readonly property alias blocks: dayBlocks

                        objectName: "immersiveColumn"
                        width: page.columnWidth
                        height: (timeline.lastHour - timeline.firstHour) * timeline.hourHeight

                        HourLines {
                            anchors.fill: parent
                            hours: timeline.lastHour - timeline.firstHour
                            hourHeight: timeline.hourHeight
                            color: Qt.rgba(page.palette.border.r, page.palette.border.g, page.palette.border.b, 0.45)
                        }
                        Rectangle {
                            width: 1
                            height: parent.height
                            color: page.palette.border
                        }

                        // The whole day, its first shown hour at the column's top.
                        DayBlocks {
                            id: dayBlocks
                            y: -timeline.firstHour * timeline.hourHeight
                            width: parent.width
                            height: 24 * timeline.hourHeight
                            day: weekState.plan.dayAt(column.index)
                            dayIndex: column.index
                            hourHeight: timeline.hourHeight
                            now: weekState.now
                            viewTop: timeline.offset - dayBlocks.y
                            viewHeight: area.height
                            tabStopKey: page.tabStopKey
                            onOpen: todo => page.openTask(todo)
                            onBlockFocused: block => {
                                page.focusedKey = WeekGridMetrics.blockKey(block.placed)
                                timeline.reveal(block.y + dayBlocks.y, block.height)
                            }
                            onBlockKey: (block, event) => page.blockKey(block, event)
                        }
                    }
                }
            }

            NowLine {
                objectName: "immersiveNowLine"
                visible: timeline.hasNowLine
                x: page.rulerWidth
                y: timeline.nowY - timeline.offset - 4
                width: area.width - page.rulerWidth
            }

            ImmersiveControls {
                id: controls
                objectName: "immersiveControls"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                width: Math.min(implicitWidth, area.width - 16)
                opacity: page.controlsVisible ? 1 : 0
                visible: opacity > 0
                enabled: page.controlsVisible
                dayOnly: weekState.dayOnly
                following: timeline.following
                undatedCount: weekState.plan.undated.length
                onStep: delta => page.step(delta)
                onSpan: single => page.setSpan(single)
                onZoom: factor => timeline.zoomTo(timeline.hourHeight * factor, area.height / 2)
                onFollow: {
                    timeline.follow()
                    page.wake()
                }
                onUndated: {
                    page.wake()
                    undatedSheet.open()
                }
                onLeave: page.close()

                Behavior on opacity {
                    NumberAnimation { duration: 180 }
                }
            }
        }
    }
}
