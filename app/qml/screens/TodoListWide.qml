import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// The main screen at 900 wide and more: the side panel, the main column (header, view bar, body,
// counts) and, for a selected task, the detail pane.
Item {
    id: wide

    required property TodoListScreenState listState
    property var selectedId: null

    signal open(var todo)
    signal toggle(var todo)
    signal addTask
    signal addGroup
    signal openSheet(var category)
    signal openSettings
    signal closeDetail
    signal editTask(var todo)
    signal shareTask(var todo)

    readonly property appPalette palette: PaletteContext.palette
    readonly property var todos: KelvoryApp.todos
    readonly property bool canAdd: !todos.hasActiveCategory || todos.activeCategory.canEdit
    // Looked up again whenever the loaded tasks change; none once the task is gone.
    readonly property var selectedTodo: {
        void todos.loadedCount
        return selectedId === null ? null : todos.todoById(selectedId)
    }

    SidePanel {
        id: side
        width: 256
        height: parent.height
        onAddGroup: wide.addGroup()
        onOpenSheet: category => wide.openSheet(category)
        onOpenSettings: wide.openSettings()
    }

    ColumnLayout {
        anchors.left: side.right
        anchors.right: detail.left
        height: parent.height
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 18
            Layout.rightMargin: 16
            Layout.bottomMargin: 6
            spacing: 12

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "wideTitle"
                    Layout.fillWidth: true
                    text: wide.todos.hasActiveCategory ? wide.todos.activeCategory.name : "My todos"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: wide.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 25
                    font.weight: Font.ExtraBold
                    font.letterSpacing: -0.4
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "wideSubtitle"
                    Layout.fillWidth: true
                    text: GroupFacts.headerSubtitle(wide.todos.hasActiveCategory, wide.todos.activeCategory, wide.listState.now)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: wide.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            AccentButton {
                objectName: "newTaskButton"
                visible: wide.canAdd
                text: "New task"
                leftPadding: 16
                rightPadding: 18
                topPadding: 10
                bottomPadding: 10
                onClicked: wide.addTask()
                contentItem: Row {
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "add"
                        size: 18
                        color: PaletteContext.theme.buttonForeground
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "New task"
                        color: PaletteContext.theme.buttonForeground
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        ViewBar {
            Layout.fillWidth: true
            filter: wide.todos.filter
            viewChoice: wide.listState.viewChoice
            resolvedView: wide.listState.resolvedView
            onFilterPicked: filter => wide.todos.filter = filter
            onViewPicked: choice => wide.listState.pickView(choice)
        }

        Item {
            id: body
            objectName: "wideBody"
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property string shown: wide.todos.loading && wide.todos.loadedCount === 0 ? "loading"
                                           : wide.listState.resolvedView !== "list" ? "time"
                                           : wide.todos.visibleCount === 0 ? "empty"
                                           : "list"

            BusyIndicator {
                anchors.centerIn: parent
                visible: body.shown === "loading"
                running: visible
            }

            EmptyState {
                objectName: "allClear"
                anchors.fill: parent
                visible: body.shown === "empty"
                glyph: "celebration"
                title: "All clear"
                message: "Nothing here. Use New task to add one."
            }

            Loader {
                objectName: "wideTimeView"
                anchors.fill: parent
                active: body.shown === "time"
                sourceComponent: WideWeekGrid {
                    dayOnly: wide.listState.resolvedView === "day"
                    weekStartsOn: wide.listState.weekStartsOn
                    showWeekend: KelvoryApp.auth.hasUser && KelvoryApp.auth.user.showWeekend
                    onOpen: todo => wide.open(todo)
                }
            }

            TaskList {
                id: taskList
                objectName: "taskList"
                anchors.fill: parent
                visible: body.shown === "list"
                now: wide.listState.now
                sidePadding: 20
                bottomMargin: 20
                selectedId: wide.selectedId
                onOpen: todo => wide.open(todo)
                onToggle: todo => wide.toggle(todo)
                onRemove: todo => wide.todos.requestDelete(todo.id)
                onReload: wide.todos.requestLoad()
            }
        }

        StatsRow {
            Layout.fillWidth: true
            total: wide.todos.loadedCount
            dueToday: wide.todos.todayCount
            done: wide.todos.doneCount
        }
    }

    Loader {
        id: detail
        anchors.right: parent.right
        width: active ? 340 : 0
        height: parent.height
        active: wide.selectedTodo !== null
        sourceComponent: TaskDetail {
            todo: wide.selectedTodo
            embedded: true
            now: wide.listState.now
            onCloseRequested: wide.closeDetail()
            onEditRequested: todo => wide.editTask(todo)
            onShareRequested: todo => wide.shareTask(todo)
        }
    }

    Component.onCompleted: taskList.forceActiveFocus()
}
