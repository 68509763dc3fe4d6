import QtQuick
import QtQuick.Controls
import QtTest
import Kelvory
import KelvoryTest

// The task screens over a recording server, opened from the main screen: the editor, the
// detail, the file list and the share screen.
Item {
    id: root
    width: 480
    height: 900

    readonly property string ownTask: '{"id":1,"title":"Buy milk","priority":3,"priority_label":"High","access":"owner",'
        + '"attachments":[{"id":4,"name":"list.png","size_bytes":10,"size_label":"10 B","content_type":"image/png","url":"/f/4"}]}'
    readonly property string tasks: '[' + ownTask + ','
        + '{"id":2,"title":"Read","access":"read","owner_name":"Sam"},'
        + '{"id":3,"title":"Water","access":"write","owner_name":"Sam","completed":true}]'

    Component {
        id: screenComponent
        TodoListScreen {}
    }

    TestCase {
        name: "TaskScreens"
        when: windowShown

        function init() {
            Fixture.reset()
            Fixture.serveLists(root.tasks, "[]", "[]")
        }

        function makeScreen() {
            const screen = createTemporaryObject(screenComponent, root, { "width": root.width, "height": root.height })
            verify(screen)
            tryCompare(KelvoryApp.todos, "loadedCount", 3)
            tryCompare(KelvoryApp.todos, "loading", false)
            waitForRendering(screen)
            return screen
        }

        function sent(prefix) {
            return Fixture.requestLog().filter(line => line.startsWith(prefix)).length
        }

        function briefMessage() {
            const messages = []
            const overlay = Overlay.overlay
            for (let i = 0; i < overlay.children.length; ++i) {
                const text = findChild(overlay.children[i], "briefMessageText")
                if (text && text.visible)
                    messages.push(text.text)
            }
            return messages.join("|")
        }

        // The editor on show; the screen also keeps one made ahead that is not.
        function shownEditor(screen) {
            return Fixture.childrenNamed(screen, "todoEditor").find(editor => editor.visible) ?? null
        }

        function openEditor(screen, todo) {
            screen.openEditor(todo)
            const editor = shownEditor(screen)
            verify(editor)
            tryCompare(editor, "opened", true)
            waitForRendering(editor.contentItem)
            return editor
        }

        function test_newTaskStartsEmptyAndSavesWithTheKeyboard() {
            const screen = makeScreen()
            Fixture.answer("POST", "/api/todos/", 201, root.ownTask)
            const editor = openEditor(screen)
            const title = findChild(editor.contentItem, "titleField")
            tryVerify(() => title.activeFocus)
            compare(findChild(editor.contentItem, "dueDateButton").text, "Date")
            compare(findChild(editor.contentItem, "dueTimeButton").text, "Time")
            compare(findChild(editor.contentItem, "groupChoice").displayText, "No group")
            compare(findChild(editor.contentItem, "saveButton").text, "Add task")
            verify(!findChild(editor.contentItem, "shareTask").visible)

            keySequence("Ctrl+Return")
            compare(findChild(editor.contentItem, "editorError").message, "Give your task a title.")
            keyClick(Qt.Key_T)
            keyClick(Qt.Key_E)
            compare(editor.editorState.title, "te")
            keySequence("Ctrl+Return")
            tryVerify(() => sent("POST /api/todos/") === 1)
            tryVerify(() => shownEditor(screen) === null)
        }

        // Each opening gets an editor of its own, made ahead with no task and given its task on
        // opening: nothing of the task edited before carries over to a new one.
        function test_editorsMadeAheadStartFromTheirTask() {
            const screen = makeScreen()
            const first = openEditor(screen, KelvoryApp.todos.todoById(1))
            compare(first.editorState.heading, "Edit task")
            compare(findChild(first.contentItem, "titleField").text, "Buy milk")
            first.editorState.title = "Buy oat milk"
            first.close()
            tryVerify(() => shownEditor(screen) === null)
            tryVerify(() => Fixture.childrenNamed(screen, "todoEditor").length === 1)
            const second = openEditor(screen)
            compare(second.editorState.heading, "New task")
            compare(findChild(second.contentItem, "titleField").text, "")
            verify(!second.editorState.changed)
            second.close()
        }

        // The editor's reminder rows, top to bottom, once they are made.
        function reminderRows(editor) {
            const column = findChild(editor.contentItem, "reminderRows").item
            const rows = []
            for (let i = 0; column && i < column.children.length; ++i)
                if (column.children[i].objectName === "reminderRow")
                    rows.push(column.children[i])
            return rows
        }

        function test_reminderRowsComeSortedAndStayWhileTyping() {
            const screen = makeScreen()
            const editor = openEditor(screen)
            editor.editorState.addReminder(new Date(2030, 0, 2, 9, 0))
            editor.editorState.addReminder(new Date(2030, 0, 1, 9, 0))
            tryVerify(() => reminderRows(editor).length === 2)
            const rows = reminderRows(editor)
            compare(rows.map(row => row.when).join("|"), "Tue, Jan 1 · 09:00|Wed, Jan 2 · 09:00")
            keyClick(Qt.Key_X)
            compare(editor.editorState.title, "x")
            const after = reminderRows(editor)
            verify(after[0] === rows[0] && after[1] === rows[1], "the rows were made again")
            editor.editorState.removeReminder(0)
            tryVerify(() => reminderRows(editor).length === 1)
            editor.close()
        }

        function test_tabWalksTheFieldsInOrder() {
            const screen = makeScreen()
            const editor = openEditor(screen)
            const title = findChild(editor.contentItem, "titleField")
            tryVerify(() => title.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(findChild(editor.contentItem, "notesField").activeFocus)
            keyClick(Qt.Key_Tab)
            compare(editor.contentItem.Window.activeFocusItem.text, "Low")
            keyClick(Qt.Key_Backtab)
            verify(findChild(editor.contentItem, "notesField").activeFocus)
            compare(findChild(editor.contentItem, "notesField").text, "")
            editor.close()
        }

        function test_escapeAsksBeforeDroppingChanges() {
            const screen = makeScreen()
            const editor = openEditor(screen)
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Escape)
            const confirm = findChild(Overlay.overlay, "confirmButton")
            tryVerify(() => confirm && confirm.visible)
            compare(confirm.text, "Discard")
            mouseClick(findChild(Overlay.overlay, "confirmCancel"))
            tryVerify(() => !confirm.visible)
            verify(editor.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => confirm.visible)
            mouseClick(confirm)
            tryVerify(() => shownEditor(screen) === null)
            // The closed editor is gone; at most the one made ahead waits.
            tryVerify(() => Fixture.childrenNamed(screen, "todoEditor").length <= 1)
            compare(sent("POST /api/todos/"), 0)
        }

        // The date picker draws its month: 42 day cells, seven side by side.
        function test_datePickerDrawsItsMonth() {
            const screen = makeScreen()
            const editor = openEditor(screen)
            mouseClick(findChild(editor.contentItem, "dueDateButton"))
            const grid = findChild(Overlay.overlay, "monthGrid")
            tryVerify(() => grid && grid.visible && grid.width > 0)
            waitForRendering(grid)
            const cells = Array.from(grid.contentItem.children).filter(cell => cell.day !== undefined)
            compare(cells.length, 42)
            verify(cells.every(cell => cell.width >= 30 && cell.height >= 30))
            compare(new Set(cells.map(cell => Math.round(cell.x))).size, 7)
            // The focused grid reads the day the arrow keys choose.
            const day = editor.editorState.dueDay
            grid.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(grid.Accessible.name, new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1)
                    .toLocaleDateString(Qt.locale(), "dddd, MMMM d, yyyy"))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !grid.visible)
            editor.close()
        }

        function test_viewOnlyTaskShowsAReadOnlyCard() {
            const screen = makeScreen()
            const editor = openEditor(screen, KelvoryApp.todos.todoById(2))
            compare(editor.editorState.heading, "Task details")
            compare(findChild(editor.contentItem, "viewOnlyLine").text, "Sam shared this with you as view-only.")
            verify(!findChild(editor.contentItem, "saveButton").visible)
            verify(!findChild(editor.contentItem, "shareTask").visible)
            verify(!findChild(editor.contentItem, "titleField").enabled)
            verify(!findChild(editor.contentItem, "attachFile").visible)
        }

        function test_detailOffersWhatTheRightsAllow_data() {
            return [
                { tag: "owner", id: 1, edit: true, share: true, toggle: "Mark done", files: "" },
                { tag: "view only", id: 2, edit: false, share: false, toggle: "", files: "No files." },
                { tag: "edit rights, done", id: 3, edit: true, share: false, toggle: "Reopen", files: "Nothing attached yet." }
            ]
        }

        function test_detailOffersWhatTheRightsAllow(data) {
            const screen = makeScreen()
            screen.openDetail(KelvoryApp.todos.todoById(data.id))
            const detail = findChild(Overlay.overlay, "taskDetail")
            verify(detail)
            waitForRendering(detail)
            compare(findChild(detail, "editTask").visible, data.edit)
            compare(findChild(detail, "deleteTask").visible, data.edit)
            compare(findChild(detail, "shareTaskDetail").visible, data.share)
            compare(findChild(detail, "toggleTask").visible, data.toggle !== "")
            if (data.toggle !== "")
                compare(findChild(detail, "toggleTask").text, data.toggle)
            compare(findChild(detail, "attachFile").visible, data.edit)
            findChild(detail, "closeDetail").clicked()
        }

        function test_detailDeletesAfterAsking() {
            const screen = makeScreen()
            Fixture.answer("DELETE", "/api/todos/1/", 204, "")
            screen.openDetail(KelvoryApp.todos.todoById(1))
            const detail = findChild(Overlay.overlay, "taskDetail")
            tryVerify(() => detail.activeFocus)
            keyClick(Qt.Key_Delete)
            const confirm = findChild(Overlay.overlay, "confirmButton")
            tryVerify(() => confirm && confirm.visible)
            compare(findChild(Overlay.overlay, "confirmCancel").text, "Keep it")
            mouseClick(confirm)
            tryVerify(() => sent("DELETE /api/todos/1/") === 1)
            tryVerify(() => findChild(Overlay.overlay, "taskDetail") === null)
        }

        function test_shareScreenFlows() {
            const screen = makeScreen()
            Fixture.answer("GET", "/api/shares/?todo=1", 200,
                           '[{"id":5,"email":"al@example.com","access":"read","status":"waiting","invite_url":"http://h/i/5/"}]')
            Fixture.answer("GET", "/api/public-links/?todo=1", 200, "[]")
            Fixture.answer("POST", "/api/public-links/", 201, '{"id":9,"url":"http://h/p/9/","view_count":0}')
            screen.openShareTask(KelvoryApp.todos.todoById(1))
            const share = findChild(screen, "shareScreen")
            verify(share)
            tryCompare(share.shareState, "loading", false)
            waitForRendering(share.contentItem)
            verify(findChild(share.contentItem, "createLink").visible)
            verify(findChild(share.contentItem, "copyInviteLink").visible)
            compare(findChild(share.contentItem, "personStatus").text, "No Kelvory account on that address yet")

            findChild(share.contentItem, "copyInviteLink").clicked()
            compare(ClipboardText.text(), "http://h/i/5/")
            tryVerify(() => briefMessage() === "Invite link copied.")

            const address = findChild(share.contentItem, "inviteAddress")
            address.text = "anna"
            findChild(share.contentItem, "inviteButton").clicked()
            tryVerify(() => briefMessage() === "Enter an email address.")
            compare(sent("POST /api/shares/"), 0)

            Fixture.answer("GET", "/api/public-links/?todo=1", 200, '[{"id":9,"url":"http://h/p/9/","view_count":0}]')
            findChild(share.contentItem, "createLink").clicked()
            tryVerify(() => briefMessage() === "Public link created.")
            compare(sent("POST /api/public-links/"), 1)
            tryCompare(findChild(share.contentItem, "viewsLine"), "text", "0 views")
            verify(!findChild(share.contentItem, "showFinished").visible)
            share.close()
        }
    }
}
