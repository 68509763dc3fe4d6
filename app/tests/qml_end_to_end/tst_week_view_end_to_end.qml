import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryEndToEnd

// The week view with the demo data: the demo's dated tasks and its calendar's weekly events as
// blocks, a task moved by the keyboard and by a mouse drag (each read back from the service), a
// move the service refuses springing back with its message, and the weekly events still there on
// a week far beyond the events the list loads.
Item {
    id: root
    width: 900
    height: 800

    WeekView {
        id: view
        anchors.fill: parent
        showWeekend: true
    }

    TestCase {
        name: "WeekViewEndToEnd"
        when: windowShown

        function initTestCase() {
            // What the list screen asks for: three weeks back, 45 days ahead.
            const now = new Date()
            KelvoryApp.todos.requestLoad()
            KelvoryApp.todos.requestEvents(new Date(now.getTime() - 21 * 86400000), new Date(now.getTime() + 45 * 86400000))
            tryVerify(() => KelvoryApp.todos.loadedCount > 20 && !KelvoryApp.todos.loading, 10000)
            tryVerify(() => KelvoryApp.todos.events.rowCount() > 0, 10000)
            waitForRendering(view)
        }

        function children(item, name) {
            const found = []
            const walk = node => {
                for (let i = 0; i < node.children.length; ++i) {
                    const child = node.children[i]
                    if (child.objectName === name && child.visible)
                        found.push(child)
                    walk(child)
                }
            }
            walk(item)
            return found
        }

        // Where the column paints the block of that title: { parent (the column), x, y, width,
        // height, placed, times }, or undefined when no shown day has it. The column finds that
        // block under the middle of the place.
        function paintedBlock(title) {
            const grid = findChild(view, "weekGrid")
            for (const column of children(view, "dayColumn")) {
                for (const placed of column.day.timed) {
                    if (WeekViewText.itemTitle(placed) !== title)
                        continue
                    const geometry = WeekGridMetrics.blockGeometry(column.day, placed, grid.hourHeight)
                    const block = { "parent": column, "x": placed.lane * grid.columnWidth / placed.lanes + 1,
                                    "y": geometry.top, "width": grid.columnWidth / placed.lanes - 2,
                                    "height": geometry.height, "placed": placed,
                                    "times": TimelineFacts.timesText(placed.window) }
                    const found = findChild(column, "paintedBlocks").blockAt(block.x + block.width / 2,
                                                                             block.y + block.height / 2)
                    compare(found.key, WeekGridMetrics.blockKey(placed))
                    return block
                }
            }
            return undefined
        }

        // The block of that title: its item while it is one (moved, or the Tab stop), else its
        // painted place.
        function blockNamed(title) {
            const item = children(view, "taskBlock").find(block => findChild(block, "blockTitle").text === title)
            return item ? item : paintedBlock(title)
        }

        function timesOf(block) {
            return block.objectName === "taskBlock" ? findChild(block, "blockTimes").text : block.times
        }

        // The titles of the timed items of the shown days.
        function titles() {
            const found = []
            for (const column of children(view, "dayColumn"))
                found.push(...column.day.timed.map(placed => WeekViewText.itemTitle(placed)))
            return found
        }

        function taskId(title) {
            return blockNamed(title).placed.todo.id
        }

        // Shows the block's hour at the top of the hour area, 56 pixels an hour.
        function showBlock(title) {
            const grid = findChild(view, "weekGrid")
            grid.hourHeight = 56
            findChild(grid, "hourArea").contentY = Math.max(0, blockNamed(title).y - 56)
            waitForRendering(view)
            return blockNamed(title)
        }

        function dragBlock(title, dy) {
            const block = showBlock(title)
            const column = block.parent
            const x = block.x + block.width / 2
            const y = block.y + block.height / 2
            mousePress(column, x, y)
            for (let i = 1; i <= 4; ++i)
                mouseMove(column, x, y + dy * i / 4, -1, Qt.LeftButton)
            mouseRelease(column, x, y + dy)
        }

        function dayOf(offset) {
            const day = new Date()
            day.setDate(day.getDate() + offset)
            return Qt.formatDate(day, "yyyy-MM-dd")
        }

        function test_1_demoTasksAndEvents() {
            // Today's timed tasks, and the stand-up of Monday to Thursday in every week.
            const shown = titles()
            for (const title of ["Review pull requests", "Call Northwind about the renewal", "Team stand-up"])
                verify(shown.indexOf(title) >= 0, title)
            const standUp = blockNamed("Team stand-up")
            compare(timesOf(standUp), "09:15 - 09:30")
            verify(standUp.placed.isEvent)
        }

        function test_2_movedByKeyboardAndMouse() {
            const title = "Review pull requests"
            const id = taskId(title)
            compare(Service.taskDue(id), dayOf(0) + " 15:00 45")
            showBlock(title)
            findChild(view, "weekGrid").focusedKey = WeekGridMetrics.blockKey(blockNamed(title).placed)
            blockNamed(title).forceActiveFocus()
            keyClick(Qt.Key_Down, Qt.AltModifier)
            tryVerify(() => Service.taskDue(id) === dayOf(0) + " 15:15 45", 5000)
            tryCompare(KelvoryApp.todos, "loading", false)

            // An hour further down with the mouse.
            dragBlock(title, 56)
            tryVerify(() => Service.taskDue(id) === dayOf(0) + " 16:15 45", 5000)
            tryCompare(KelvoryApp.todos, "loading", false)
            tryVerify(() => timesOf(blockNamed(title)) === "15:30 - 16:15")
        }

        function test_3_refusedMoveSpringsBack() {
            // The task is gone from the service behind the view's back: the move is refused.
            const title = "Call Northwind about the renewal"
            const id = taskId(title)
            Service.deleteTask(id)
            const before = showBlock(title).y
            dragBlock(title, 112)
            tryVerify(() => blockNamed(title).y === before, 5000)
            const message = findChild(Overlay.overlay, "briefMessageText")
            tryVerify(() => message.text.startsWith("Could not move the task: "), 5000)
            compare(Service.taskDue(id), "")
        }

        function test_4_eventsBeyondTheLoadedRange() {
            // Nine weeks ahead lies past the 45 days of events the list loads.
            for (let i = 0; i < 9; ++i)
                view.viewState.step(1)
            tryVerify(() => titles().indexOf("Team stand-up") >= 0, 5000)
            for (let i = 0; i < 9; ++i)
                view.viewState.step(-1)
            tryVerify(() => titles().indexOf("Review pull requests") >= 0)
        }
    }
}
