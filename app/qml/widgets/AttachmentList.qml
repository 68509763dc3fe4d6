import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Kelvory

// A task's files, as the task state holds the task: save a copy of one into the documents
// folder, and, when the task may be changed, attach files (the file dialog, or files dropped
// on the editor or the detail) and remove them.
ColumnLayout {
    id: list

    property var todo
    property bool readOnly: false
    // The task as last loaded; the given one until the task state holds it.
    property var shown: todo
    readonly property var files: shown ? shown.attachments : []
    readonly property alias busy: listState.busy

    function refresh() {
        const loaded = KelvoryApp.todos.todoById(todo.id)
        shown = loaded === undefined || loaded === null ? todo : loaded
    }

    // Attaches files dropped from the desktop's file manager.
    function attachDropped(urls) {
        if (!readOnly)
            listState.attach(urls)
    }

    onTodoChanged: refresh()
    spacing: 8

    AttachmentListState {
        id: listState
        objectName: "attachmentListState"
        todos: KelvoryApp.todos
        todoId: list.todo ? list.todo.id : 0
    }

    Connections {
        target: KelvoryApp.todos
        function onTodosChanged() {
            list.refresh()
        }
    }

    // The file dialog is made the first time it is opened, so the list shows without it.
    property var fileDialog: null
    function pickFile() {
        if (!fileDialog)
            fileDialog = fileDialogComponent.createObject(list)
        fileDialog.open()
    }

    Component {
        id: fileDialogComponent
        FileDialog {
            title: "Attach a file"
            fileMode: FileDialog.OpenFile
            onAccepted: listState.attach([selectedFile])
        }
    }

    Repeater {
        model: list.files

        AttachmentRow {
            required property var modelData
            Layout.fillWidth: true
            attachment: modelData
            readOnly: list.readOnly
            busy: listState.busy
            onSave: listState.save(modelData)
            onRemove: listState.remove(modelData)
        }
    }

    Text {
        visible: list.files.length === 0
        text: list.readOnly ? "No files." : "Nothing attached yet."
        textFormat: Text.PlainText
        color: PaletteContext.palette.muted
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 13
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    TextAction {
        objectName: "attachFile"
        visible: !list.readOnly
        glyph: "attachFile"
        text: list.files.length === 0 ? "Attach a file" : "Attach another"
        busy: listState.busy
        onClicked: list.pickFile()
    }

    Text {
        objectName: "attachmentNotice"
        Layout.fillWidth: true
        visible: listState.notice !== ""
        text: listState.notice
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: PaletteContext.palette.muted
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    TextAction {
        objectName: "openSavedCopy"
        visible: listState.savedFile.toString() !== ""
        glyph: "openInNew"
        text: "Open the copy"
        fontSize: 12.5
        onClicked: Qt.openUrlExternally(listState.savedFile)
    }

    Text {
        objectName: "attachmentError"
        Layout.fillWidth: true
        visible: listState.error !== ""
        text: listState.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#F43F5E"
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
