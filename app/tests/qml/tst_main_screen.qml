import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryTest

// The main screen over a recording server: tiles, the list and its bodies, deleting, invitations,
// the group tree and the switch between the narrow and the wide layout.
Item {
    id: root
    width: 480
    height: 800

    readonly property string threeTasks: '[{"id":1,"title":"Buy milk","priority":3,"priority_label":"High"},'
        + '{"id":2,"title":"Read","access":"read","owner_name":"Sam"},'
        + '{"id":3,"title":"Pay rent","completed":true}]'
    readonly property string workGroups: '[{"id":1,"name":"Work","todo_count":2},'
        + '{"id":2,"name":"Clients","parent":1,"todo_count":3},{"id":3,"name":"archive"},'
        + '{"id":7,"name":"Garden","access":"read","owner_name":"Alex","todo_count":1}]'
    readonly property string oneInvitation: '[{"id":9,"target_kind":"group","target_name":"Garden",'
        + '"from_name":"Alex Kim","from_email":"alex@example.com","access":"write"}]'

    Component {
        id: screenComponent
        TodoListScreen {}
    }

    Component {
        id: tileComponent
        TodoTile {
            width: 400
            now: new Date(2025, 2, 4, 10, 0)
        }
    }

    TestCase {
        name: "MainScreen"
        when: windowShown

        function init() {
            Fixture.reset()
        }

        function makeScreen(width) {
            const screen = createTemporaryObject(screenComponent, root, { "width": width || root.width, "height": root.height })
            verify(screen)
            waitForRendering(screen)
            return screen
        }

        function loaded(screen, count) {
            tryCompare(KelvoryApp.todos, "loadedCount", count)
            tryCompare(KelvoryApp.todos, "loading", false)
            waitForRendering(screen)
        }

        // The tiles the list has made, in order of their place.
        function tiles(screen) {
            const list = findChild(screen, "taskList")
            const found = []
            for (let i = 0; i < list.count; ++i) {
                list.currentIndex = i
                found.push(list.currentItem)
            }
            return found
        }

        // The text of the brief message on show, or "" when none is.
        function briefMessage() {
            const message = findChild(Overlay.overlay, "briefMessageText")
            return message && message.visible ? message.text : ""
        }

        function sent(prefix) {
            return Fixture.requestLog().filter(line => line.startsWith(prefix)).length
        }

        function test_tile_data() {
            return [
                { tag: "late with time", json: '{"id":1,"title":"Buy milk","priority":3,"priority_label":"High","due_date":"2025-03-04","due_time":"09:30"}',
                  border: "#f43f5e", strike: false, ink: "#14b8a6", name: "Buy milk, high priority, due today 09:30, late" },
                { tag: "completed", json: '{"id":2,"title":"Pay rent","completed":true}',
                  border: "", strike: true, ink: "#10b981", name: "Pay rent, medium priority, done" },
                { tag: "view-only completed", json: '{"id":3,"title":"Plan","completed":true,"access":"read"}',
                  border: "", strike: true, ink: "", name: "Plan, medium priority, view only, done" }
            ]
        }

        function test_tile(data) {
            const tile = createTemporaryObject(tileComponent, root, { "todo": Fixture.todo(data.json) })
            verify(tile)
            compare(tile.Accessible.name, data.name)
            if (data.border !== "")
                verify(Qt.colorEqual(tile.background.border.color, data.border))
            else
                verify(Qt.colorEqual(tile.background.border.color, PaletteContext.palette.border))
            const checkbox = tile.contentItem.children[0]
            compare(checkbox.checked, tile.todo.completed)
            verify(Qt.colorEqual(checkbox.background.border.color, data.ink !== "" ? data.ink : PaletteContext.palette.faint))
            const title = tile.contentItem.children[1].children[0]
            compare(title.font.strikeout, data.strike)
        }

        function test_listFiltersAndShowsServiceOrder() {
            Fixture.serveLists(root.threeTasks, "[]", "[]")
            const screen = makeScreen()
            loaded(screen, 3)
            compare(tiles(screen).map(tile => tile.todo.id), [1, 2, 3])
            compare(findChild(screen, "screenCounts").text, "2 open · 1 done")
            mouseClick(findChild(screen, "filterCompleted"))
            tryCompare(KelvoryApp.todos, "visibleCount", 1)
            compare(tiles(screen)[0].todo.id, 3)
        }

        function test_bodies_data() {
            return [
                { tag: "empty", status: 200, body: "[]", shown: "allClear", message: "Nothing here. Tap + to add a task." },
                { tag: "failed", status: 500, body: '{"detail":"Server is down."}', shown: "loadFailed", message: "Server is down." }
            ]
        }

        function test_bodies(data) {
            Fixture.answer("GET", "/api/todos/", data.status, data.body)
            Fixture.answer("GET", "/api/categories/", 200, "[]")
            Fixture.answer("GET", "/api/invitations/", 200, "[]")
            const screen = makeScreen()
            const body = findChild(screen, data.shown)
            tryCompare(body, "visible", true)
            compare(findChild(body, "emptyMessage").text, data.message)
            compare(findChild(screen, "taskList").visible, false)
        }

        function test_deleteByKeyAndSwipe() {
            Fixture.serveLists(root.threeTasks, "[]", "[]")
            Fixture.answer("DELETE", "/api/todos/1/", 204, "")
            Fixture.answer("DELETE", "/api/todos/3/", 204, "")
            const screen = makeScreen()
            loaded(screen, 3)
            const list = findChild(screen, "taskList")

            // A view-only task neither deletes by key nor swipes.
            list.currentIndex = 1
            list.currentItem.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            compare(list.currentItem.swipe.enabled, false)
            compare(sent("DELETE"), 0)

            list.currentIndex = 0
            list.currentItem.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            tryCompare(KelvoryApp.todos, "loadedCount", 2)
            tryVerify(() => sent("DELETE /api/todos/1/") === 1)

            // A mouse drag from the right edge to the left deletes as a swipe does.
            waitForRendering(list)
            const tile = tiles(screen).find(item => item.todo.id === 3)
            verify(tile.swipe.enabled)
            mouseDrag(tile, tile.width - 10, tile.height / 2, -tile.width + 20, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryVerify(() => sent("DELETE /api/todos/3/") === 1)
            tryCompare(KelvoryApp.todos, "loadedCount", 1)
        }

        function test_viewOnlyTickShowsNotice() {
            Fixture.serveLists(root.threeTasks, "[]", "[]")
            const screen = makeScreen()
            loaded(screen, 3)
            const tile = tiles(screen)[1]
            mouseClick(tile.contentItem.children[0])
            tryVerify(() => briefMessage() === "Sam shared this with you as view-only.")
            compare(sent("PATCH"), 0)
        }

        function test_invitationOnlyAndFailedAnswer() {
            Fixture.serveLists("[]", "[]", root.oneInvitation)
            Fixture.answer("POST", "/api/invitations/9/decline/", 500, '{"detail":"Try later."}')
            const screen = makeScreen()
            tryCompare(KelvoryApp.todos, "invitationCount", 1)
            waitForRendering(screen)
            compare(findChild(screen, "allClear").visible, false)
            const decline = findChild(screen, "declineButton")
            verify(decline)
            mouseClick(decline)
            tryVerify(() => briefMessage() === "Could not answer the invite: Try later.")
            compare(KelvoryApp.todos.invitationCount, 1, "the reload brought the card back")
        }

        function test_groupTreeCountsFoldingAndSharedSection() {
            Fixture.serveLists("[]", root.workGroups, "[]")
            const screen = makeScreen(1100)
            tryVerify(() => KelvoryApp.todos.groupTree.rowCount() === 5)
            waitForRendering(screen)
            const work = findChild(screen, "groupRow1")
            verify(work)
            verify(work.Accessible.name.startsWith("Work, 5 tasks"))
            verify(findChild(screen, "groupRow2"))
            verify(findChild(screen, "groupRow7").Accessible.name.endsWith("shared with you"))

            KelvoryApp.todos.toggleGroupExpanded(1)
            compare(Fixture.storedText("collapsed_groups"), "1")
            tryVerify(() => findChild(screen, "groupRow2") === null)
            KelvoryApp.todos.toggleGroupExpanded(1)
            compare(Fixture.storedText("collapsed_groups"), "")
        }

        function test_keyboardAlone() {
            Fixture.serveLists(root.threeTasks, "[]", "[]")
            Fixture.answer("PATCH", "/api/todos/1/", 200, '{"id":1,"title":"Buy milk","completed":true}')
            const screen = makeScreen(1100)
            loaded(screen, 3)
            const list = findChild(screen, "taskList")
            tryVerify(() => list.currentItem && list.currentItem.activeFocus)

            keyClick(Qt.Key_Space)
            tryVerify(() => sent("PATCH /api/todos/1/") === 1)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            verify(list.currentItem.activeFocus)
            keyClick(Qt.Key_Return)
            compare(screen.selectedId, 2)

            const loads = sent("GET /api/todos/")
            keyClick(Qt.Key_R, Qt.ControlModifier)
            tryVerify(() => sent("GET /api/todos/") === loads + 1)
            keyClick(Qt.Key_F5)
            tryVerify(() => sent("GET /api/todos/") === loads + 2)
        }

        function test_widthSwitch_data() {
            return [{ tag: "899", width: 899, body: "narrowBody" }, { tag: "900", width: 900, body: "wideBody" }]
        }

        function test_widthSwitch(data) {
            Fixture.serveLists(root.threeTasks, "[]", "[]")
            const screen = makeScreen(data.width)
            verify(findChild(screen, data.body))
            compare(findChild(screen, data.body === "wideBody" ? "narrowBody" : "wideBody"), null)
        }
    }
}
