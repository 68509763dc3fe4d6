import QtQuick
import QtQuick.Controls
import Kelvory

// The main screen: keeps the tasks fresh while shown, resolves the view, and lays itself out
// narrow (below 900 wide) or wide. It opens the other screens and the group dialogs.
Pane {
    id: screen
    objectName: "todoListScreen"

    readonly property appPalette palette: PaletteContext.palette
    readonly property var todos: KelvoryApp.todos
    readonly property var auth: KelvoryApp.auth
    readonly property bool wide: width >= 900
    // The task shown in the wide layout's detail pane.
    property var selectedId: null

    // Opens a task: the wide layout selects it for its detail pane, the narrow one opens the
    // detail sheet.
    function show(todo) {
        if (wide)
            selectedId = todo.id
        else
            openDetail(todo)
    }

    function toggle(todo) {
        if (todo.canEdit)
            todos.requestToggle(todo)
        else if (!wide)
            brief.show(TaskFacts.readOnlyNotice(todo))
    }

    // The narrow layout's detail: a sheet 85 % of the window high.
    function openDetail(todo) {
        const sheet = detailSheet.createObject(screen, { "todo": todo })
        sheet.open()
    }

    // The editor for a task, or for a new task without one.
    function openEditor(todo) {
        preparedEditor.take({ "todo": todo === undefined ? null : todo }).open()
    }

    function openSettings() {
        settingsScreen.createObject(screen).open()
    }

    function openShare(group) {
        shareScreen.createObject(screen, { "title": group.name, "categoryId": group.id }).open()
    }

    function openShareTask(todo) {
        shareScreen.createObject(screen, { "title": todo.title, "todoId": todo.id }).open()
    }

    function answerInvitation(invitation, accept) {
        if (accept)
            todos.requestAcceptInvitation(invitation)
        else
            todos.requestDeclineInvitation(invitation)
    }

    padding: 0
    Accessible.name: "Tasks"

    background: Rectangle {
        color: screen.palette.background
    }

    // A clicked reminder brings its task up.
    Connections {
        target: KelvoryApp
        function onTaskOpenRequested(taskId) {
            const todo = screen.todos.todoById(taskId)
            if (todo !== undefined && todo !== null)
                screen.show(todo)
        }
    }

    TodoListScreenState {
        id: screenState
        screen: screen
        todos: KelvoryApp.todos
        settings: KelvoryApp.settings
        weekStartsOn: screen.auth.hasUser ? screen.auth.user.weekStartsOn : 1
        foreground: screen.Window.visibility !== Window.Minimized && screen.Window.visibility !== Window.Hidden
                    && Qt.application.state !== Qt.ApplicationHidden && Qt.application.state !== Qt.ApplicationSuspended
    }

    Connections {
        target: screen.todos
        function onNotice(message) {
            brief.show(message)
        }
    }

    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: !screen.todos.hasActiveCategory || screen.todos.activeCategory.canEdit
        onActivated: screen.openEditor()
    }
    Shortcut {
        sequences: ["Ctrl+R", "F5"]
        onActivated: screenState.reload()
    }

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: screen.wide ? wideLayout : narrowLayout
    }

    Component {
        id: narrowLayout
        TodoListNarrow {
            listState: screenState
            onOpen: todo => screen.show(todo)
            onToggle: todo => screen.toggle(todo)
            onAddTask: screen.openEditor()
            onAddGroup: newGroup.openAfresh()
            onOpenSheet: category => groupSheet.openFor(category)
            onOpenSettings: screen.openSettings()
            onAnswerInvitation: (invitation, accept) => screen.answerInvitation(invitation, accept)
        }
    }

    Component {
        id: wideLayout
        TodoListWide {
            listState: screenState
            selectedId: screen.selectedId
            onOpen: todo => screen.show(todo)
            onToggle: todo => screen.toggle(todo)
            onAddTask: screen.openEditor()
            onAddGroup: newGroup.openAfresh()
            onOpenSheet: category => groupSheet.openFor(category)
            onOpenSettings: screen.openSettings()
            onCloseDetail: screen.selectedId = null
            onEditTask: todo => screen.openEditor(todo)
            onShareTask: todo => screen.openShareTask(todo)
        }
    }

    // The editor is made ahead, after the screen's first frame and again after each opening, so
    // it opens without building its form.
    PreparedObject {
        id: preparedEditor
        component: editorSheet
        owner: screen
    }
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            preparedEditor.prepare()
        }
    }

    Component {
        id: editorSheet
        TodoEditor {
            onClosed: destroy()
            onShareRequested: todo => screen.openShareTask(todo)
        }
    }

    Component {
        id: detailSheet
        SheetPopup {
            id: sheet
            property var todo
            cardHeight: height * 0.85
            onDismissRequested: close()
            onClosed: destroy()

            TaskDetail {
                anchors.fill: parent
                focus: true
                todo: sheet.todo
                now: screenState.now
                onCloseRequested: sheet.close()
                onEditRequested: todo => {
                    sheet.close()
                    screen.openEditor(todo)
                }
                onShareRequested: todo => {
                    sheet.close()
                    screen.openShareTask(todo)
                }
            }
        }
    }

    Component {
        id: shareScreen
        ShareScreen {
            onClosed: destroy()
        }
    }

    Component {
        id: settingsScreen
        SettingsScreen {
            onClosed: destroy()
        }
    }

    GroupSheet {
        id: groupSheet
        objectName: "groupSheet"
        onShare: group => screen.openShare(group)
    }

    NewGroupDialog {
        id: newGroup
    }

    BriefMessage {
        id: brief
        parent: Overlay.overlay
    }
}
