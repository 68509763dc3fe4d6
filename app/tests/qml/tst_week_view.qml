import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryTest

// The day and week views over a recording server: the days shown around the clock changes, where
// blocks and whole-day events land, opening tasks by pointer and keyboard, the bars, the banner,
// the undated drawer, the zoom buttons, and both layouts of the main screen hosting them.
Item {
    id: root
    width: 420
    height: 860

    // Europe/Berlin: summer time begins on Sunday 2026-03-29 (23 hours), ends on 2026-10-25 (25).
    readonly property string dstTasks: '['
        + '{"id":1,"title":"Short Sunday","due_date":"2026-03-29","due_time":"10:00","estimated_minutes":60},'
        + '{"id":2,"title":"Long Sunday","due_date":"2026-10-25","due_time":"10:00","estimated_minutes":60},'
        + '{"id":3,"title":"Undated one","priority_label":"High"},'
        + '{"id":4,"title":"Peek","due_date":"2026-03-25","due_time":"11:00","estimated_minutes":120,"access":"read"}]'
    readonly property string dstEvents: '{"events":['
        + '{"id":1,"summary":"Standup","starts_at":"2026-03-29T08:00:00Z","ends_at":"2026-03-29T09:00:00Z"},'
        + '{"id":2,"summary":"Retro","starts_at":"2026-10-25T09:00:00Z","ends_at":"2026-10-25T10:00:00Z"},'
        + '{"id":3,"summary":"Holiday","all_day":true,"starts_at":"2026-03-26T00:00:00","ends_at":"2026-03-28T00:00:00"}]}'

    // Three blocks on three days, the last below the hours in view at first.
    readonly property string keyboardTasks: '['
        + '{"id":5,"title":"Morning","due_date":"2026-03-24","due_time":"07:00","estimated_minutes":60},'
        + '{"id":4,"title":"Peek","due_date":"2026-03-25","due_time":"11:00","estimated_minutes":120,"access":"read"},'
        + '{"id":6,"title":"Evening","due_date":"2026-03-26","due_time":"20:00","estimated_minutes":60}]'

    Component {
        id: viewComponent
        WeekView {
            width: root.width
            height: root.height
            showWeekend: true
        }
    }

    Component {
        id: screenComponent
        TodoListScreen {}
    }

    TestCase {
        name: "WeekView"
        when: windowShown

        function init() {
            Fixture.reset()
            Fixture.serveLists(root.dstTasks, "[]", "[]")
            Fixture.answer("GET", "/api/calendar-events/?from=2026-03-01&to=2026-11-30", 200, root.dstEvents)
            KelvoryApp.todos.requestLoad()
            KelvoryApp.todos.requestEvents(new Date(2026, 2, 1, 12), new Date(2026, 10, 30, 12))
            tryCompare(KelvoryApp.todos, "loadedCount", 4)
            tryVerify(() => KelvoryApp.todos.events.rowCount() === 3)
        }

        function makeView(clock, properties) {
            const settings = Object.assign({ "clock": clock }, properties || {})
            const view = createTemporaryObject(viewComponent, root, settings)
            verify(view)
            waitForRendering(view)
            return view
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

        // Where a day's blocks (the week grid's or the full-screen timeline's) paint the block
        // of that title: { parent (the day's blocks, over its 24 hours), x, y, width, height,
        // placed, times }, or undefined when no shown day has it. The painting finds that block
        // under the middle of the place.
        function paintedBlock(view, title) {
            for (const blocks of children(view, "dayBlocks")) {
                for (const placed of blocks.day.timed) {
                    if (WeekViewText.itemTitle(placed) !== title)
                        continue
                    const geometry = WeekGridMetrics.blockGeometry(blocks.day, placed, blocks.hourHeight)
                    const block = { "parent": blocks, "x": placed.lane * blocks.width / placed.lanes + 1,
                                    "y": geometry.top, "width": blocks.width / placed.lanes - 2,
                                    "height": geometry.height, "placed": placed,
                                    "times": TimelineFacts.timesText(placed.window) }
                    const found = findChild(blocks, "paintedBlocks").blockAt(block.x + block.width / 2,
                                                                             block.y + block.height / 2)
                    compare(found.key, WeekGridMetrics.blockKey(placed))
                    return block
                }
            }
            return undefined
        }

        // The block of that title: its item while it is one (moved, or the Tab stop), else its
        // painted place.
        function blockNamed(view, title) {
            const item = children(view, "taskBlock").find(block => findChild(block, "blockTitle").text === title)
            return item ? item : paintedBlock(view, title)
        }

        // The day column that holds a block, painted or an item.
        function columnAround(block) {
            let item = block.parent
            while (item.objectName !== "dayColumn" && item.objectName !== "immersiveColumn")
                item = item.parent
            return item
        }

        function timesOf(block) {
            return block.objectName === "taskBlock" ? findChild(block, "blockTimes").text : block.times
        }

        function clickBlock(block) {
            mouseClick(block.parent, block.x + block.width / 2, block.y + block.height / 2)
        }

        // Gives the keyboard focus to the block of that title, as the arrow keys would.
        function focusBlock(view, title) {
            findChild(view, "weekGrid").focusedKey = WeekGridMetrics.blockKey(blockNamed(view, title).placed)
            const item = blockNamed(view, title)
            item.forceActiveFocus()
            return item
        }

        function test_daysAndBlocksAroundClockChanges_data() {
            return [
                { tag: "summer time", clock: new Date(2026, 2, 25, 9, 0), numbers: ["23", "24", "25", "26", "27", "28", "29"],
                  task: "Short Sunday", event: "Standup", eventHour: 10, allDayHeight: 25 },
                { tag: "winter time", clock: new Date(2026, 9, 21, 9, 0), numbers: ["19", "20", "21", "22", "23", "24", "25"],
                  task: "Long Sunday", event: "Retro", eventHour: 10, allDayHeight: 0 },
            ]
        }

        function test_daysAndBlocksAroundClockChanges(data) {
            const view = makeView(data.clock)
            const heads = children(view, "dayHead")
            compare(heads.map(head => head.number), data.numbers)
            compare(heads[0].label, "MON")
            verify(heads[2].today)

            const grid = findChild(view, "weekGrid")
            const columns = children(view, "dayColumn")
            compare(columns.length, 7)
            // On the 23- and the 25-hour Sunday the blocks sit at their wall-clock hours; the
            // event arrived in UTC.
            const task = blockNamed(view, data.task)
            verify(task)
            compare(columnAround(task), columns[6])
            compare(task.y, 9 * grid.hourHeight)
            compare(task.height, grid.hourHeight)
            const event = blockNamed(view, data.event)
            compare(event.y, data.eventHour * grid.hourHeight)
            compare(timesOf(event), data.eventHour + ":00 - " + (data.eventHour + 1) + ":00")
            // The now line only in today's column.
            compare(children(view, "nowLine").length, 1)
            compare(children(columns[2], "nowLine").length, 1)
            // The all-day row takes no room without items.
            compare(findChild(view, "allDayRow").height, data.allDayHeight)
        }

        function test_stripsTurnToDotsBelow88_data() {
            return [
                { tag: "87 wide", width: 87, compact: true },
                { tag: "88 wide", width: 88, compact: false },
            ]
        }

        function test_stripsTurnToDotsBelow88(data) {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const strip = stripComponent.createObject(view, { "width": data.width, "height": 25,
                                                               "items": view.viewState.plan.days[3].allDay })
            const chip = children(strip, "allDayChip")[0]
            compare(chip.compact, data.compact)
            compare(chip.width, data.compact ? 10 : data.width - 6)
            strip.destroy()
        }

        function test_wholeDayEventsInTheAllDayRow() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const row = findChild(view, "allDayRow")
            verify(row.visible)
            compare(row.height, 25)
            const chips = children(row, "allDayChip")
            compare(chips.length, 2)
            compare(chips[0].Accessible.name, "Holiday, all day, calendar event")
            // Never a thin block at midnight of the day after.
            verify(!blockNamed(view, "Holiday"))
        }

        function test_openingATask() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const opened = signalSpy.createObject(view, { "target": view, "signalName": "open" })
            // The first block in time is the one the Tab key reaches: an item, read by its name.
            const peek = blockNamed(view, "Peek")
            compare(peek.objectName, "taskBlock")
            compare(peek.Accessible.name, "Peek, 09:00 to 11:00, running now")
            clickBlock(peek)
            compare(opened.count, 1)
            compare(opened.signalArguments[0][0].id, 4)

            // A painted event ignores the tap; a painted task opens.
            clickBlock(blockNamed(view, "Standup"))
            compare(opened.count, 1)
            clickBlock(blockNamed(view, "Short Sunday"))
            compare(opened.count, 2)
            compare(opened.signalArguments[1][0].id, 1)

            // Tab reaches the blocks at that one stop.
            findChild(view, "shorterHours").forceActiveFocus()
            for (let i = 0; i < 8 && !peek.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(peek.activeFocus)
            keyClick(Qt.Key_Return)
            compare(opened.count, 3)

            // Arrow keys go through the blocks in time order, events too, each scrolled into view;
            // Enter and Alt with an arrow leave an event be.
            const hours = findChild(view, "hourArea")
            hours.contentY = 0
            keyClick(Qt.Key_Down)
            const sunday = blockNamed(view, "Short Sunday")
            verify(sunday.activeFocus)
            verify(sunday.y >= hours.contentY && sunday.y + sunday.height <= hours.contentY + hours.height)
            keyClick(Qt.Key_Down)
            const standup = blockNamed(view, "Standup")
            verify(standup.activeFocus)
            compare(standup.Accessible.role, Accessible.StaticText)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down, Qt.AltModifier)
            compare(opened.count, 3)
            compare(patches().length, 0)
            keyClick(Qt.Key_Down)
            verify(standup.activeFocus)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            verify(blockNamed(view, "Peek").activeFocus)
            compare(blockNamed(view, "Peek").Accessible.role, Accessible.Button)

            // T brings the present week back.
            mouseClick(findChild(view, "nextRange"))
            compare(findChild(view, "rangeTitle").text, "Mar 30 – Apr 5")
            keyClick(Qt.Key_T)
            compare(findChild(view, "rangeTitle").text, "Mar 23 – 29")

            // Typing in a field is not taken for the shortcut.
            mouseClick(findChild(view, "nextRange"))
            const field = fieldComponent.createObject(root)
            field.forceActiveFocus()
            keyClick(Qt.Key_T)
            compare(field.text, "t")
            compare(findChild(view, "rangeTitle").text, "Mar 30 – Apr 5")
            field.destroy()
        }

        function test_barsAndNavigation() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            compare(findChild(view, "rangeTitle").text, "Mar 23 – 29")
            compare(findChild(view, "deadlineCount").text, "2 deadlines")
            verify(!findChild(view, "backToToday").visible)

            mouseClick(findChild(view, "nextRange"))
            compare(findChild(view, "rangeTitle").text, "Mar 30 – Apr 5")
            compare(children(view, "nowLine").length, 0)
            verify(!findChild(view, "deadlineCount").visible)
            verify(findChild(view, "backToToday").visible)
            compare(findChild(view, "backToToday").text, "This week")

            view.dayOnly = true
            compare(findChild(view, "rangeTitle").text, "Monday 30 Mar")
            compare(children(view, "dayColumn").length, 1)
            mouseClick(findChild(view, "backToToday"))
            compare(findChild(view, "rangeTitle").text, "Wednesday 25 Mar")
        }

        function test_bannerAndUndatedDrawer() {
            const view = makeView(new Date(2026, 2, 25, 10, 30))
            const banner = findChild(view, "nowBanner")
            verify(banner.visible)
            compare(findChild(banner, "bannerTitle").text, "Peek")
            compare(findChild(banner, "bannerDue").text, "due 11:00 · 30 minutes left")
            compare(findChild(banner, "bannerMore").text, "")

            const drawer = findChild(view, "undatedDrawer")
            compare(findChild(drawer, "undatedCount").text, "1")
            const list = findChild(drawer, "undatedList")
            verify(!list.visible)
            mouseClick(findChild(drawer, "undatedHeader"))
            verify(list.visible)
            compare(list.count, 1)
        }

        function test_zoomButtonsStopAtTheLimits() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const grid = findChild(view, "weekGrid")
            compare(grid.hourHeight, 56)
            grid.hourHeight = 500
            mouseClick(findChild(grid, "tallerHours"))
            compare(grid.hourHeight, 600)
            verify(!findChild(grid, "tallerHours").enabled)
            grid.hourHeight = 15
            mouseClick(findChild(grid, "shorterHours"))
            compare(grid.hourHeight, 14)
        }

        function test_wheelZoomKeepsTheHourUnderThePointer() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const grid = findChild(view, "weekGrid")
            const hours = findChild(grid, "hourArea")
            const before = hours.contentY
            const hour = (before + 100) / 56
            // A plain wheel scrolls; with Ctrl it zooms about the pointer.
            mouseWheel(hours, 60, 100, 0, 120, Qt.NoButton, Qt.ControlModifier)
            fuzzyCompare(grid.hourHeight, 56 * 1.15, 0.001)
            fuzzyCompare(hours.contentY, hour * 56 * 1.15 - 100, 0.5)
            // Over the ruler the wheel zooms without Ctrl.
            mouseWheel(findChild(grid, "hourRuler"), 10, 100, 0, -120)
            fuzzyCompare(grid.hourHeight, 56, 0.001)
        }

        function test_dayViewFillsWithTheBusyPart() {
            // 09:00 to 11:00 and 15 minutes around it fill the hour area; it opens at 08:45.
            const view = makeView(new Date(2026, 2, 25, 9, 0), { "dayOnly": true })
            const grid = findChild(view, "weekGrid")
            const hours = findChild(grid, "hourArea")
            fuzzyCompare(grid.hourHeight, hours.height / 2.5, 0.01)
            tryVerify(() => Math.abs(hours.contentY - 8.75 * grid.hourHeight) < 0.5)
        }

        function columnOf(view, index) {
            return children(view, "dayColumn")[index]
        }

        function patches() {
            return Fixture.requestLog().filter(line => line.startsWith("PATCH"))
        }

        // The body of the `count`th change sent, while the service holds its answers back; then
        // lets them go.
        function sentChange(count) {
            tryVerify(() => patches().length === count)
            const body = Fixture.lastBody()
            Fixture.release()
            return body
        }

        // Shows the hours from `hour` on at `hourHeight` pixels an hour.
        function showHours(view, hourHeight, hour) {
            const grid = findChild(view, "weekGrid")
            grid.hourHeight = hourHeight
            findChild(grid, "hourArea").contentY = hour * hourHeight
            waitForRendering(view)
            return grid
        }

        function test_movingAndStretchingABlock_data() {
            // "Short Sunday" runs 09:00 to 10:00 on Sunday 29 March; columns are about 57 wide.
            return [
                { tag: "moved at 56", hourHeight: 56, zone: "body", dx: 0, dy: 40, date: "2026-03-29", time: "10:45", minutes: 60 },
                { tag: "moved at 120", hourHeight: 120, zone: "body", dx: 0, dy: 40, date: "2026-03-29", time: "10:20", minutes: 60 },
                { tag: "to the day before", hourHeight: 56, zone: "body", dx: -1, dy: 0, date: "2026-03-28", time: "10:00", minutes: 60 },
                { tag: "top edge up an hour", hourHeight: 56, zone: "top", dx: 0, dy: -56, date: "2026-03-29", time: "10:00", minutes: 120 },
                { tag: "bottom edge at 120", hourHeight: 120, zone: "bottom", dx: 0, dy: 50, date: "2026-03-29", time: "10:25", minutes: 85 },
                { tag: "bottom edge to the floor", hourHeight: 56, zone: "bottom", dx: 0, dy: -300, date: "2026-03-29", time: "09:05", minutes: 5 },
            ]
        }

        function test_movingAndStretchingABlock(data) {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const grid = showHours(view, data.hourHeight, 8)
            Fixture.answer("PATCH", "/api/todos/1/", 200, '{"id":1,"title":"Short Sunday"}')
            const block = blockNamed(view, "Short Sunday")
            const sunday = columnOf(view, 6)
            const x = block.x + block.width / 2
            const y = data.zone === "top" ? block.y + 3 : data.zone === "bottom" ? block.y + block.height - 3 : block.y + block.height / 2
            const dx = data.dx * grid.columnWidth
            Fixture.hold()
            mousePress(sunday, x, y)
            for (let i = 1; i <= 4; ++i)
                mouseMove(sunday, x + dx * i / 4, y + data.dy * i / 4, -1, Qt.LeftButton)
            verify(blockNamed(view, "Short Sunday").dragged)
            mouseRelease(sunday, x + dx, y + data.dy)

            // The block stays where it was let go while the service is asked.
            const moved = blockNamed(view, "Short Sunday")
            compare(columnAround(moved), columnOf(view, data.dx < 0 ? 5 : 6))
            compare(timesOf(moved).split(" - ")[1], data.time)
            const body = sentChange(1)
            compare(body.due_date, data.date)
            compare(body.due_time, data.time)
            compare(body.estimated_minutes, data.minutes)
        }

        function test_refusedMoveSpringsBack() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            const grid = showHours(view, 56, 8)
            Fixture.answer("PATCH", "/api/todos/1/", 403, '{"detail":"You do not have permission to perform this action."}')
            const sunday = columnOf(view, 6)
            const block = blockNamed(view, "Short Sunday")
            const x = block.x + block.width / 2
            const y = block.y + block.height / 2
            mousePress(sunday, x, y)
            mouseMove(sunday, x, y + 30, -1, Qt.LeftButton)
            mouseMove(sunday, x, y + 112, -1, Qt.LeftButton)
            mouseRelease(sunday, x, y + 112)
            compare(blockNamed(view, "Short Sunday").y, 11 * 56)

            tryVerify(() => patches().length === 1)
            tryVerify(() => blockNamed(view, "Short Sunday").y === 9 * 56)
            const message = findChild(Overlay.overlay, "briefMessageText")
            tryCompare(message, "text", "Could not move the task: You do not have permission to perform this action.")
        }

        function test_readOnlyAndEventBlocksStayPut() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            showHours(view, 56, 8)
            const opened = signalSpy.createObject(view, { "target": view, "signalName": "open" })
            for (const title of ["Peek", "Standup"]) {
                const block = blockNamed(view, title)
                const column = block.parent
                const x = block.x + block.width / 2
                const y = block.y + 10
                mousePress(column, x, y)
                mouseMove(column, x, y + 40, -1, Qt.LeftButton)
                mouseMove(column, x, y + 80, -1, Qt.LeftButton)
                mouseRelease(column, x, y + 80)
                compare(blockNamed(view, title).y, block.y)
            }
            wait(50)
            compare(patches().length, 0)
            compare(opened.count, 0)
            // A press that does not move is a tap, on a task that may move as on one that may not.
            clickBlock(blockNamed(view, "Short Sunday"))
            compare(opened.count, 1)
            compare(patches().length, 0)
        }

        function test_screenReaderStandIns() {
            // Without a screen reader no stand-ins are made; with one, each painted block near
            // the hours in view has one, in time order, and its press opens a task.
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            showHours(view, 56, 8)
            const sunday = columnOf(view, 6)
            compare(children(sunday, "blockStandIn").length, 0)
            Fixture.setScreenReaderActive(true)
            const standIns = children(sunday, "blockStandIn")
            compare(standIns.map(standIn => standIn.Accessible.name),
                    ["Short Sunday, 09:00 to 10:00", "Standup, 10:00 to 11:00, calendar event"])
            compare(standIns.map(standIn => standIn.Accessible.role), [Accessible.Button, Accessible.StaticText])
            // The Tab stop is an item and reads itself.
            compare(blockNamed(view, "Peek").objectName, "taskBlock")
            compare(children(columnOf(view, 2), "blockStandIn").length, 0)
            const opened = signalSpy.createObject(view, { "target": view, "signalName": "open" })
            standIns[1].Accessible.pressAction()
            compare(opened.count, 0)
            standIns[0].Accessible.pressAction()
            compare(opened.count, 1)
            compare(opened.signalArguments[0][0].id, 1)
            Fixture.setScreenReaderActive(false)
            compare(children(sunday, "blockStandIn").length, 0)
        }

        function test_carryingAnUndatedTaskOntoAnHour() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            showHours(view, 56, 13)
            Fixture.answer("PATCH", "/api/todos/3/", 200, '{"id":3,"title":"Undated one"}')
            const drawer = findChild(view, "undatedDrawer")
            mouseClick(findChild(drawer, "undatedHeader"))
            const list = findChild(drawer, "undatedList")
            tryVerify(() => list.visible && list.count === 1)
            waitForRendering(view)
            const card = list.itemAtIndex(0)
            const wednesday = columnOf(view, 2)
            mousePress(card, 30, 10)
            mouseMove(card, 30, 0, -1, Qt.LeftButton)
            mouseMove(wednesday, 20, 14 * 56 + 40, -1, Qt.LeftButton)
            mouseMove(wednesday, 20, 14 * 56 + 5, -1, Qt.LeftButton)
            const hint = findChild(wednesday, "dropHint")
            verify(hint.visible)
            compare(hint.y, 14 * 56)
            compare(hint.height, 28)
            compare(findChild(hint, "dropHintTimes").text, "14:00 - 14:30")
            Fixture.hold()
            mouseRelease(wednesday, 20, 14 * 56 + 5)
            verify(!hint.visible)
            const body = sentChange(1)
            compare(body.due_date, "2026-03-25")
            compare(body.due_time, "14:30")
            compare(body.estimated_minutes, 30)
        }

        function test_keyboardMovesHandTheSameChanges() {
            const view = makeView(new Date(2026, 2, 25, 9, 0))
            showHours(view, 56, 8)
            Fixture.answer("PATCH", "/api/todos/1/", 200, '{"id":1,"title":"Short Sunday"}')
            focusBlock(view, "Short Sunday")
            const steps = [
                { key: Qt.Key_Down, modifiers: Qt.AltModifier, date: "2026-03-29", time: "10:15", minutes: 60 },
                { key: Qt.Key_Up, modifiers: Qt.AltModifier | Qt.ShiftModifier, date: "2026-03-29", time: "09:45", minutes: 45 },
                { key: Qt.Key_Left, modifiers: Qt.AltModifier, date: "2026-03-28", time: "10:00", minutes: 60 },
            ]
            for (let i = 0; i < steps.length; ++i) {
                Fixture.hold()
                keyClick(steps[i].key, steps[i].modifiers)
                const body = sentChange(i + 1)
                compare(body.due_date, steps[i].date)
                compare(body.due_time, steps[i].time)
                compare(body.estimated_minutes, steps[i].minutes)
                // The fixture's service keeps the old time: the block comes back, and keeps the
                // keyboard focus through each new plan.
                tryCompare(KelvoryApp.todos, "loading", false)
                tryVerify(() => blockNamed(view, "Short Sunday").y === 9 * 56 && blockNamed(view, "Short Sunday").height === 56)
                tryVerify(() => blockNamed(view, "Short Sunday").activeFocus)
            }
        }

        function test_immersiveScreen() {
            const view = makeView(new Date(2026, 2, 25, 10, 30))
            mouseClick(findChild(view, "immersiveButton"))
            const page = findChild(view, "immersiveScreen")
            verify(page)
            tryCompare(page, "opened", true)
            waitForRendering(page.contentItem)
            // Signed out, the weekend is hidden.
            compare(children(page.contentItem, "immersiveColumn").length, 5)
            compare(findChild(page.contentItem, "immersiveBannerTitle").text, "Peek")
            compare(findChild(page.contentItem, "immersiveBannerLeft").text, "30 minutes left")
            verify(findChild(page.contentItem, "undatedPill").visible)
            const timeline = page.timeline
            verify(timeline.following)
            verify(timeline.hasNowLine)

            // The controls go 3 seconds after the last input and come back with a mouse move.
            const area = findChild(page.contentItem, "timelineArea")
            mouseMove(area, 20, 20)
            verify(page.controlsVisible)
            tryCompare(page, "controlsVisible", false, 4500)
            mouseMove(area, 200, 100)
            verify(page.controlsVisible)

            // Taller hours keep following; a drag stops it; "Now" resumes it.
            mouseClick(findChild(page.contentItem, "tallerPill"))
            mouseClick(findChild(page.contentItem, "tallerPill"))
            fuzzyCompare(timeline.hourHeight, 64 * 1.4 * 1.4, 0.001)
            verify(timeline.following)
            const before = timeline.offset
            // On Monday, where no block is.
            mousePress(area, 60, 250)
            for (let i = 1; i <= 5; ++i)
                mouseMove(area, 60, 250 - i * 20, -1, Qt.LeftButton)
            mouseRelease(area, 60, 150)
            verify(!timeline.following)
            verify(timeline.offset > before)
            mouseClick(findChild(page.contentItem, "nowPill"))
            verify(timeline.following)
            compare(timeline.offset, before)

            // Escape leaves.
            page.contentItem.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(view, "immersiveScreen") === null)
        }

        // The full-screen timeline over the three blocks of `keyboardTasks`, at 10:30 on Wednesday.
        function openKeyboardTimeline() {
            Fixture.reset()
            Fixture.serveLists(root.keyboardTasks, "[]", "[]")
            KelvoryApp.todos.requestLoad()
            tryCompare(KelvoryApp.todos, "loadedCount", 3)
            const view = makeView(new Date(2026, 2, 25, 10, 30))
            mouseClick(findChild(view, "immersiveButton"))
            const page = findChild(view, "immersiveScreen")
            tryCompare(page, "opened", true)
            waitForRendering(page.contentItem)
            return page
        }

        function test_immersiveBlocksUnderThePointer_data() {
            // "Morning", first in time, is the Tab stop and an item; "Peek" is painted.
            return [
                { tag: "block item", title: "Morning", id: 5, item: true },
                { tag: "painted block", title: "Peek", id: 4, item: false },
            ]
        }

        function test_immersiveBlocksUnderThePointer(data) {
            const page = openKeyboardTimeline()
            const timeline = page.timeline
            const area = findChild(page.contentItem, "timelineArea")
            const block = blockNamed(page.contentItem, data.title)
            compare(block.objectName === "taskBlock", data.item)

            // A tap opens the task in the editor.
            const middle = block.parent.mapToItem(area, block.x + block.width / 2, block.y + block.height / 2)
            mouseClick(area, middle.x, middle.y)
            tryVerify(() => findChild(Overlay.overlay, "todoEditor") !== null)
            compare(findChild(Overlay.overlay, "todoEditor").todo.id, data.id)
            findChild(Overlay.overlay, "todoEditor").close()
            tryVerify(() => findChild(Overlay.overlay, "todoEditor") === null)

            // A drag that starts on a block scrolls, as anywhere, and opens nothing.
            const before = timeline.offset
            mousePress(area, middle.x, middle.y)
            for (let i = 1; i <= 5; ++i)
                mouseMove(area, middle.x, middle.y - i * 20, -1, Qt.LeftButton)
            mouseRelease(area, middle.x, middle.y - 100)
            verify(!timeline.following)
            verify(timeline.offset > before)
            verify(findChild(Overlay.overlay, "todoEditor") === null)
            page.close()
        }

        function test_immersiveKeyboard() {
            const page = openKeyboardTimeline()
            const timeline = page.timeline
            const area = findChild(page.contentItem, "timelineArea")

            // Up, Down, Page Up and Page Down scroll; Ctrl with plus or minus zooms.
            page.contentItem.forceActiveFocus()
            const start = timeline.offset
            keyClick(Qt.Key_Down)
            compare(timeline.offset, start + 48)
            verify(!timeline.following)
            keyClick(Qt.Key_Up)
            compare(timeline.offset, start)
            keyClick(Qt.Key_PageDown)
            verify(timeline.offset > start + 48)
            keyClick(Qt.Key_PageUp)
            compare(timeline.offset, 0)
            keyClick(Qt.Key_Plus, Qt.ControlModifier)
            fuzzyCompare(timeline.hourHeight, 64 * 1.4, 0.001)
            keyClick(Qt.Key_Minus, Qt.ControlModifier)
            fuzzyCompare(timeline.hourHeight, 64, 0.001)

            // Tab reaches the first block in time; on a block the arrows go through the blocks in
            // time order, each made an item and scrolled into view.
            page.contentItem.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            const morning = blockNamed(page.contentItem, "Morning")
            verify(morning.activeFocus)
            compare(morning.Accessible.role, Accessible.Button)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            const evening = blockNamed(page.contentItem, "Evening")
            compare(evening.objectName, "taskBlock")
            verify(evening.activeFocus)
            const top = evening.mapToItem(area, 0, 0).y
            verify(top >= 0 && top + evening.height <= area.height)
            keyClick(Qt.Key_Up)
            verify(blockNamed(page.contentItem, "Peek").activeFocus)
            compare(blockNamed(page.contentItem, "Peek").Accessible.role, Accessible.Button)
            // Enter on a focused block opens its task.
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(Overlay.overlay, "todoEditor") !== null)
            compare(findChild(Overlay.overlay, "todoEditor").todo.id, 4)
            findChild(Overlay.overlay, "todoEditor").close()
            tryVerify(() => findChild(Overlay.overlay, "todoEditor") === null)

            // With a screen reader on, the painted blocks near the hours in view have stand-ins
            // ("Peek", focused last, is the Tab stop and reads itself).
            Fixture.setScreenReaderActive(true)
            const standIns = () => children(page.contentItem, "blockStandIn").map(standIn => standIn.Accessible.name)
            timeline.scrollBy(-10000)
            timeline.zoomTo(600, 0)
            compare(standIns(), ["Morning, 06:00 to 07:00, late"])
            timeline.scrollBy(2 * 600)
            compare(standIns(), [])
            timeline.scrollBy(10000)
            compare(standIns(), ["Evening, 19:00 to 20:00"])
            Fixture.setScreenReaderActive(false)
            page.close()
        }

        function test_mainScreenHostsTheViews_data() {
            return [
                { tag: "narrow", width: 420, view: "narrowTimeView", undated: false },
                { tag: "wide", width: 1280, view: "wideTimeView", undated: true },
            ]
        }

        function test_mainScreenHostsTheViews(data) {
            const screen = createTemporaryObject(screenComponent, root, { "width": data.width, "height": root.height })
            waitForRendering(screen)
            tryCompare(KelvoryApp.todos, "loading", false)
            const loader = findChild(screen, data.view)
            verify(!loader.active)
            mouseClick(findChild(screen, "viewweek"))
            tryVerify(() => loader.active && loader.item !== null)
            waitForRendering(screen)
            const view = loader.item
            compare(children(view, "dayColumn").length, view.showWeekend ? 7 : 5)
            compare(findChild(view, "undatedColumn").visible, data.undated)

            // A tapped block opens the task as the list does: in the detail pane or sheet.
            view.viewState.now = new Date(2026, 2, 25, 9, 0)
            view.viewState.goToday()
            waitForRendering(screen)
            clickBlock(blockNamed(view, "Peek"))
            if (data.undated) {
                compare(screen.selectedId, 4)
            } else {
                tryVerify(() => findChild(Overlay.overlay, "taskDetail") !== null)
                compare(findChild(findChild(Overlay.overlay, "taskDetail"), "detailTitle").text, "Peek")
                findChild(Overlay.overlay, "taskDetail").closeRequested()
            }
        }
    }

    Component {
        id: fieldComponent
        TextField {}
    }

    Component {
        id: stripComponent
        AllDayStrip {}
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
