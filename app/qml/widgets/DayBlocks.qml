import QtQuick
import Kelvory

// The timed blocks of one day column, over its 24 hours: all painted as one picture, with one
// grip on them (a tap opens a task; given `drag`, a press and drag or a long press moves or
// stretches a task the person may edit, and otherwise a drag is left to what lies below);
// an item only for the block the Tab key reaches and the moved one, from which the host's keys
// go on; and, with a screen reader on, an accessible stand-in for each painted block near the
// hours in view, in time order.
Item {
    id: blocks
    objectName: "dayBlocks"

    property dayPlan day
    // Index of the day among the shown days.
    property int dayIndex: 0
    property real hourHeight: 56
    property date now
    // The part of the column in view, in the column's pixels.
    property real viewTop: 0
    property real viewHeight: 0
    // The block the Tab key reaches (VisibleBlocks::keyOf): an item whatever the hours in view.
    property string tabStopKey: ""
    // The move of a block running in the grid, or null where blocks are not moved.
    property BlockDrag drag: null
    // The moved block's opacity.
    property real dragOpacity: 1

    readonly property string movedKey: drag !== null && drag.active ? "t" + drag.todoId : ""

    // A task's block was tapped, pressed from the keyboard or by a screen reader.
    signal open(var todo)
    // A move of `placed` begins (the host starts `drag`, or refuses by leaving it inactive),
    // goes `dx`, `dy` pixels from where it began by the part `edge` (BlockGrip), and ends.
    signal dragBegan(var placed)
    signal dragMoved(int edge, real dx, real dy)
    signal dragEnded
    // A block item took the keyboard focus; a key went to it.
    signal blockFocused(Item block)
    signal blockKey(Item block, var event)

    // The block item named `key`, or null.
    function blockOf(key) {
        for (let b = 0; b < items.count; ++b) {
            const block = items.itemAt(b)
            if (block && WeekGridMetrics.blockKey(block.placed) === key)
                return block
        }
        return null
    }

    // A grip's move of `placed` begins; the grip lets go when the host refuses it.
    function beginMove(grip, placed) {
        blocks.dragBegan(placed)
        if (!blocks.drag.active)
            grip.dragging = false
    }

    Keys.onPressed: event => {
        const block = Window.activeFocusItem
        if (block && block.parent === blocks && block.objectName === "taskBlock")
            blocks.blockKey(block, event)
    }

    PaintedBlocks {
        id: painted
        objectName: "paintedBlocks"
        width: parent.width
        day: blocks.day
        hourHeight: blocks.hourHeight
        now: blocks.now
        viewTop: blocks.viewTop
        viewHeight: blocks.viewHeight
        hiddenKey: blocks.movedKey
        surface: PaletteContext.palette.surface
        textColor: PaletteContext.palette.text
        mutedColor: PaletteContext.palette.muted
        faintColor: PaletteContext.palette.faint
        fontFamily: PaletteContext.theme.fontFamily
    }

    // The pointer on a painted block, as on a block item.
    BlockGrip {
        id: paintedGrip
        // The painted block under the pointer: { placed, key, box }, or empty.
        property var target: ({})
        anchors.fill: parent
        // The pointer's shape tells only where a block may be stretched.
        hoverEnabled: blocks.drag !== null
        holding: target.placed !== undefined
        movable: holding && blocks.drag !== null && TimelineFacts.canEdit(target.placed)
        box: holding ? target.box : Qt.rect(0, 0, 0, 0)
        onAimed: (x, y) => target = painted.blockAt(x, y)
        onBegan: blocks.beginMove(paintedGrip, target.placed)
        onMoved: (dx, dy) => blocks.dragMoved(edge, dx, dy)
        onEnded: blocks.dragEnded()
        onTapped: {
            if (!target.placed.isEvent)
                blocks.open(target.placed.todo)
        }
    }

    Repeater {
        id: items
        model: VisibleBlocks {
            day: blocks.day
            firstMinute: -1
            lastMinute: -1
            keptKeys: [blocks.movedKey, blocks.tabStopKey]
        }
        delegate: TaskBlock {
            id: block

            readonly property var geometry: WeekGridMetrics.blockGeometry(blocks.day, placed, blocks.hourHeight)
            readonly property real laneWidth: blocks.width / placed.lanes
            // Drawn where the running move puts it rather than at its window.
            readonly property bool dragged: blocks.movedKey !== "" && WeekGridMetrics.blockKey(placed) === blocks.movedKey
            readonly property real shownHeight: dragged
                ? Math.max(14, (blocks.drag.end - blocks.drag.start) / 60 * blocks.hourHeight)
                : geometry.height

            objectName: "taskBlock"
            x: placed.lane * laneWidth + 1 + (dragged ? (blocks.drag.day - blocks.dayIndex) * blocks.width : 0)
            y: dragged ? blocks.drag.start / 60 * blocks.hourHeight : geometry.top
            width: laneWidth - 2
            height: shownHeight
            opacity: dragged ? blocks.dragOpacity : 1
            now: blocks.now
            times: dragged ? blocks.drag.timesText : TimelineFacts.timesText(placed.window)
            showTimes: shownHeight >= 34 && laneWidth >= 74
            maxLines: shownHeight >= 34 ? 3 : 1
            onTapped: blocks.open(placed.todo)
            onActiveFocusChanged: {
                if (activeFocus)
                    blocks.blockFocused(block)
            }

            BlockGrip {
                id: itemGrip
                anchors.fill: parent
                visible: blocks.drag !== null && TimelineFacts.canEdit(block.placed)
                onBegan: blocks.beginMove(itemGrip, block.placed)
                onMoved: (dx, dy) => blocks.dragMoved(edge, dx, dy)
                onEnded: blocks.dragEnded()
                onTapped: blocks.open(block.placed.todo)
            }
        }
    }

    // A picture has no parts to read: with a screen reader on, a plain accessible item stands
    // for each painted block near the hours in view, but for the block items, which read
    // themselves.
    Loader {
        anchors.fill: parent
        active: ScreenReaderState.active
        sourceComponent: Repeater {
            model: VisibleBlocks {
                day: blocks.day
                firstMinute: (blocks.viewTop - blocks.viewHeight / 2) / blocks.hourHeight * 60
                lastMinute: (blocks.viewTop + blocks.viewHeight * 1.5) / blocks.hourHeight * 60
            }
            delegate: Item {
                required property placedTask placed
                readonly property var geometry: WeekGridMetrics.blockGeometry(blocks.day, placed, blocks.hourHeight)
                readonly property string key: WeekGridMetrics.blockKey(placed)

                objectName: "blockStandIn"
                visible: key !== blocks.tabStopKey && key !== blocks.movedKey
                x: placed.lane * blocks.width / placed.lanes + 1
                y: geometry.top
                width: blocks.width / placed.lanes - 2
                height: geometry.height
                Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
                Accessible.name: TimelineFacts.spoken(placed, blocks.now)
                Accessible.focusable: true
                Accessible.onPressAction: {
                    if (!placed.isEvent)
                        blocks.open(placed.todo)
                }
            }
        }
    }
}
