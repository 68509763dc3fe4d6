import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryEndToEnd

// A person's first minutes on the main screen with the demo data: the list in the service's
// order, ticking off, deleting, accepting Alex's invitation and making a nested group. Each
// change is checked on the service itself.
Item {
    id: root
    width: 1100
    height: 800

    TodoListScreen {
        id: screen
        anchors.fill: parent
    }

    TestCase {
        name: "MainScreenEndToEnd"
        when: windowShown

        function initTestCase() {
            tryVerify(() => KelvoryApp.todos.loadedCount > 20 && !KelvoryApp.todos.loading, 10000)
            waitForRendering(screen)
            // The demo has enough deadlines today for the automatic choice to pick the day view.
            mouseClick(findChild(screen, "viewlist"))
            tryCompare(findChild(screen, "taskList"), "visible", true)
        }

        function listIds() {
            const list = findChild(screen, "taskList")
            const ids = []
            for (let i = 0; i < list.count; ++i) {
                list.currentIndex = i
                ids.push(list.currentItem.todo.id)
            }
            return ids
        }

        function tileOf(id) {
            const list = findChild(screen, "taskList")
            for (let i = 0; i < list.count; ++i) {
                list.currentIndex = i
                if (list.currentItem.todo.id === id) {
                    list.positionViewAtIndex(i, ListView.Contain)
                    waitForRendering(list)
                    return list.currentItem
                }
            }
            return null
        }

        function test_1_listFollowsServiceOrder() {
            compare(listIds(), Service.taskIds())
        }

        function test_2_tickOff() {
            const id = Service.taskIds().find(taskId => Service.taskState(taskId) === "open")
            const tile = tileOf(id)
            verify(tile.todo.canEdit)
            mouseClick(tile.contentItem.children[0])
            tryCompare(tileOf(id).todo, "completed", true)
            tryVerify(() => Service.taskState(id) === "done", 5000)
        }

        function test_3_deleteWithTheKeyboard() {
            const list = findChild(screen, "taskList")
            const tile = tileOf(Service.taskIds().find(taskId => tileOf(taskId).todo.isMine))
            const id = tile.todo.id
            tile.forceActiveFocus()
            keyClick(Qt.Key_Delete)
            tryVerify(() => Service.taskState(id) === "gone", 5000)
            verify(tileOf(id) === null)
        }

        function test_4_acceptInvitation() {
            // The wide layout shows no invitation cards; the narrow one does.
            root.width = 480
            tryVerify(() => findChild(screen, "acceptButton") !== null, 5000)
            tryVerify(() => findChild(screen, "acceptButton").visible, 5000)
            waitForRendering(screen)
            const before = Service.groupPaths().length
            mouseClick(findChild(screen, "acceptButton"))
            tryCompare(KelvoryApp.todos, "invitationCount", 0, 5000)
            tryVerify(() => Service.groupPaths().length > before, 5000)
            tryVerify(() => KelvoryApp.todos.categoryList().length === Service.groupPaths().length, 5000)
            root.width = 1100
        }

        function test_5_nestedGroup() {
            waitForRendering(screen)
            mouseClick(findChild(screen, "sideNewGroupButton"))
            const field = findChild(Overlay.overlay, "groupNameField")
            tryVerify(() => field.activeFocus)
            keyClick("B")
            keyClick("i")
            keyClick("l")
            keyClick("l")
            keyClick("s")
            const parentBox = findChild(Overlay.overlay, "parentGroupBox")
            parentBox.currentIndex = parentBox.model.findIndex(entry => entry.label === "Work")
            mouseClick(findChild(Overlay.overlay, "addGroupButton"))
            tryVerify(() => Service.groupPaths().indexOf("Work / Bills") >= 0, 5000)
            tryVerify(() => KelvoryApp.todos.categoryList().some(group => group.pathLabel === "Work / Bills"), 5000)
        }
    }
}
