import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// One task, read-only: its facts, notes, reminders and files, and the actions the person's
// rights allow. A sheet on narrow windows, the side pane of the wide layout (`embedded`). It
// shows the task as the task state holds it, so it follows every reload. Keys while it has the
// focus: E edits, Space ticks, Delete deletes, Ctrl+Shift+S shares.
FocusScope {
    id: detail
    objectName: "taskDetail"

    property var todo
    property bool embedded: false
    property var now: new Date()
    // The task as last loaded; the given one while the task state does not hold it.
    property var task: todo

    signal closeRequested
    signal editRequested(var todo)
    signal shareRequested(var todo)

    function refresh() {
        const loaded = KelvoryApp.todos.todoById(todo.id)
        task = loaded === undefined || loaded === null ? todo : loaded
    }

    function toggle() {
        if (task.canEdit)
            KelvoryApp.todos.requestToggle(task)
    }

    // The question is made the first time it is asked, so the detail opens without it.
    property var question: null
    function confirm() {
        if (!question)
            question = questionComponent.createObject(detail)
        return question
    }

    function askDelete() {
        if (task.canEdit)
            confirm().ask("Delete this task?", task.title, "Delete", () => KelvoryApp.todos.requestDelete(task.id), "Keep it")
    }

    onTodoChanged: refresh()
    Accessible.role: Accessible.Pane
    Accessible.name: "Task: " + task.title

    Keys.onPressed: event => {
        if (event.key === Qt.Key_E && event.modifiers === Qt.NoModifier && task.canEdit) {
            detail.editRequested(task)
        } else if (event.key === Qt.Key_Space && task.canEdit) {
            detail.toggle()
        } else if (event.key === Qt.Key_Delete && task.canEdit) {
            detail.askDelete()
        } else if (event.key === Qt.Key_S && event.modifiers === (Qt.ControlModifier | Qt.ShiftModifier) && task.isMine) {
            detail.shareRequested(task)
        } else if (event.key === Qt.Key_Escape) {
            detail.closeRequested()
        } else {
            return
        }
        event.accepted = true
    }

    Connections {
        target: KelvoryApp.todos
        function onTodosChanged() {
            detail.refresh()
        }
        function onDeleted(id) {
            if (id === detail.task.id)
                detail.closeRequested()
        }
    }

    Rectangle {
        id: card
        anchors.fill: parent
        color: PaletteContext.palette.surface
        radius: detail.embedded ? 0 : 26

        Rectangle {
            visible: !detail.embedded
            anchors.bottom: parent.bottom
            width: parent.width
            height: 26
            color: parent.color
        }
        Rectangle {
            visible: detail.embedded
            width: 1
            height: parent.height
            color: PaletteContext.palette.border
        }

        DropArea {
            anchors.fill: parent
            enabled: detail.task.canEdit
            keys: ["text/uri-list"]
            onDropped: drop => {
                files.attachDropped(drop.urls)
                drop.accept()
            }
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            contentHeight: content.implicitHeight + 16 + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: 20
                y: 16
                width: scroller.width - 20 - 16
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    DetailChip {
                        text: detail.task.priorityLabel
                        ink: detail.task.priority === 3 ? "#F43F5E" : detail.task.priority === 1 ? "#10B981" : "#F59E0B"
                    }
                    DetailChip {
                        visible: detail.task.completed
                        text: "Done"
                        ink: "#10B981"
                    }
                    DetailChip {
                        visible: !detail.task.canEdit
                        text: "View only"
                        ink: PaletteContext.palette.faint
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    IconButton {
                        objectName: "closeDetail"
                        glyph: "close"
                        tip: "Close"
                        onClicked: detail.closeRequested()
                    }
                }

                Text {
                    objectName: "detailTitle"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    text: detail.task.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.25
                    color: detail.task.completed ? PaletteContext.palette.faint : PaletteContext.palette.text
                    font.strikeout: detail.task.completed
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 20
                    font.weight: 800
                    font.letterSpacing: -0.2
                    Accessible.role: Accessible.Heading
                    Accessible.name: text + (detail.task.completed ? ", done" : "")
                }
                Text {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: detail.task.hasOwnerName
                    text: "Added by " + detail.task.ownerName
                    textFormat: Text.PlainText
                    color: PaletteContext.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    spacing: 7

                    DetailFact {
                        Layout.fillWidth: true
                        visible: detail.task.hasCategoryName
                        label: "Group"
                        value: detail.task.categoryName
                        showDot: true
                        dot: detail.task.categoryColorValue
                    }
                    DetailFact {
                        readonly property bool late: TaskFacts.isLate(detail.task, detail.now)
                        objectName: "dueFact"
                        Layout.fillWidth: true
                        visible: detail.task.hasDueDate
                        label: "Due"
                        value: TaskDetailFacts.due(detail.task, detail.now)
                        ink: late ? "#F43F5E" : PaletteContext.palette.text
                        weight: late ? 600 : 400
                    }
                    DetailFact {
                        Layout.fillWidth: true
                        visible: detail.task.hasEstimatedMinutes
                        label: "Estimate"
                        value: TaskFacts.estimateLabel(detail.task)
                    }
                    DetailFact {
                        Layout.fillWidth: true
                        visible: detail.task.autoComplete && !detail.task.completed
                        label: "Finishes"
                        value: "by itself when the deadline passes"
                        ink: "#0F766E"
                        weight: 600
                    }
                    DetailFact {
                        objectName: "whenFact"
                        Layout.fillWidth: true
                        visible: value !== ""
                        label: "When"
                        value: TaskDetailFacts.when(detail.task)
                    }
                }

                DetailHeading {
                    visible: detail.task.notes !== ""
                    text: "Notes"
                }
                Text {
                    Layout.fillWidth: true
                    visible: detail.task.notes !== ""
                    text: detail.task.notes
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeight: 1.5
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                DetailHeading {
                    visible: detail.task.reminders.length > 0
                    text: "Reminders"
                }
                Repeater {
                    model: TaskDetailFacts.reminderLines(detail.task)

                    RowLayout {
                        required property var modelData
                        Layout.bottomMargin: 4
                        spacing: 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.label + ", " + modelData.when

                        Icon {
                            name: "alarm"
                            size: 15
                            color: PaletteContext.palette.faint
                        }
                        Text {
                            text: modelData.when
                            textFormat: Text.PlainText
                            color: PaletteContext.palette.text
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 13
                        }
                        Text {
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: PaletteContext.palette.faint
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }

                DetailHeading {
                    text: "Files"
                }
                AttachmentList {
                    id: files
                    Layout.fillWidth: true
                    todo: detail.todo
                    readOnly: !detail.task.canEdit
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    Layout.bottomMargin: 14
                    height: 1
                    color: PaletteContext.palette.border
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    AccentButton {
                        objectName: "editTask"
                        visible: detail.task.canEdit
                        text: "Edit"
                        Accessible.name: text
                        onClicked: detail.editRequested(detail.task)
                    }
                    OutlinedAction {
                        objectName: "toggleTask"
                        visible: detail.task.canEdit
                        text: detail.task.completed ? "Reopen" : "Mark done"
                        onClicked: detail.toggle()
                    }
                    OutlinedAction {
                        objectName: "shareTaskDetail"
                        visible: detail.task.isMine
                        text: "Share"
                        onClicked: detail.shareRequested(detail.task)
                    }
                    OutlinedAction {
                        objectName: "deleteTask"
                        visible: detail.task.canEdit
                        text: "Delete"
                        ink: "#F43F5E"
                        onClicked: detail.askDelete()
                    }
                }
            }
        }
    }

    Component {
        id: questionComponent
        ConfirmDialog {}
    }
}
