import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// The one form in which a task is created or changed, as a card rising from the bottom of the
// window. A task the person may only view shows as the same form, read-only. Ctrl+Enter saves;
// Escape or a click beside the card closes it, asking first when something was changed.
SheetPopup {
    id: editor
    objectName: "todoEditor"

    // The task to change; null for a new one.
    property var todo: null
    readonly property alias editorState: editorState

    // The share button: the editor closes and the share screen opens for the task.
    signal shareRequested(var todo)

    function requestClose() {
        if (editorState.changed && !editorState.readOnly && !editorState.saving)
            popups.confirm().ask("Discard your changes?", "What you changed in this task is not saved.", "Discard",
                        () => editor.close(), "Keep editing")
        else
            editor.close()
    }

    // Picks a reminder moment: a day, then a time; index -1 adds one, else changes that one.
    property int reminderIndex: -1
    property date reminderStart
    property date reminderDay
    property string picking: ""

    function pickReminder(index) {
        reminderIndex = index
        reminderStart = index < 0 ? editorState.suggestedReminder() : editorState.reminderRows[index].at
        picking = "reminder"
        popups.datePicker().openOn(reminderStart)
    }

    function pickDueDate() {
        picking = "due"
        popups.datePicker().openOn(editorState.dueDay)
    }

    // Set once a frame with the sheet in it has been drawn: the parts below the first screenful
    // (the reminder rows, the files) are built after it, between frames.
    property bool risen: false

    cardHeight: card.contentHeight
    onDismissRequested: requestClose()
    onOpened: {
        if (!editorState.isEdit)
            title.forceActiveFocus()
        else
            heading.forceActiveFocus()
    }

    TodoEditorState {
        id: editorState
        todos: KelvoryApp.todos
        todo: editor.todo
        onSaved: editor.close()
    }

    Connections {
        target: editor.visible && !editor.risen ? card.Window.window : null
        function onFrameSwapped() {
            editor.risen = true
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: editor.opened && !editorState.readOnly
        onActivated: editorState.save()
    }

    Rectangle {
        id: card

        readonly property real contentHeight: form.implicitHeight + 10 + 26

        anchors.fill: parent
        color: PaletteContext.palette.surface
        radius: 26
        // Square bottom corners: the card stands on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 26
            color: parent.color
        }

        DropArea {
            anchors.fill: parent
            enabled: editorState.isEdit && !editorState.readOnly
            keys: ["text/uri-list"]
            onDropped: drop => {
                if (files.item) {
                    files.item.attachDropped(drop.urls)
                    drop.accept()
                }
            }
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            contentHeight: card.contentHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: form
                x: 22
                y: 10
                width: scroller.width - 44
                spacing: 0

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 18
                    width: 42
                    height: 5
                    radius: 2.5
                    color: PaletteContext.palette.border
                }

                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        id: heading
                        Layout.fillWidth: true
                        text: editorState.heading
                        textFormat: Text.PlainText
                        color: PaletteContext.palette.text
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 19
                        font.weight: 800
                        focus: false
                        activeFocusOnTab: false
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    IconButton {
                        objectName: "shareTask"
                        visible: editorState.canShare
                        glyph: "share"
                        tip: "Share this task"
                        onClicked: {
                            const todo = editor.todo
                            editor.close()
                            editor.shareRequested(todo)
                        }
                    }
                    IconButton {
                        glyph: "close"
                        tip: "Close"
                        onClicked: editor.requestClose()
                    }
                }

                Row {
                    Layout.topMargin: 6
                    visible: editorState.readOnly
                    spacing: 6

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "visibility"
                        size: 15
                        color: PaletteContext.palette.muted
                    }
                    Text {
                        objectName: "viewOnlyLine"
                        anchors.verticalCenter: parent.verticalCenter
                        text: editorState.viewOnlyLine
                        textFormat: Text.PlainText
                        color: PaletteContext.palette.muted
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 13
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                ErrorBanner {
                    objectName: "editorError"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    visible: editorState.error !== ""
                    message: editorState.error
                }

                ColumnLayout {
                    id: fields
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    spacing: 0
                    enabled: !editorState.readOnly
                    opacity: editorState.readOnly ? 0.7 : 1

                    FieldLabel {
                        text: "What needs doing?"
                    }
                    FormTextField {
                        id: title
                        objectName: "titleField"
                        Layout.fillWidth: true
                        placeholderText: "e.g. Call the bank"
                        Accessible.name: "What needs doing?"
                        text: editorState.title
                        onTextEdited: editorState.title = text
                        onAccepted: editorState.save()
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "Notes (optional)"
                    }
                    ScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(notes.implicitHeight, 2 * notesMetrics.height + notes.topPadding + notes.bottomPadding)

                        TextArea {
                            id: notes
                            objectName: "notesField"
                            placeholderText: "Add details…"
                            wrapMode: TextEdit.Wrap
                            text: editorState.notes
                            color: PaletteContext.palette.text
                            placeholderTextColor: PaletteContext.palette.faint
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 15
                            padding: PaletteContext.theme.inputPadding
                            Accessible.name: "Notes (optional)"
                            // Tab walks on to the next field instead of typing a tab.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            onTextChanged: if (text !== editorState.notes) editorState.notes = text
                            background: Rectangle {
                                radius: PaletteContext.theme.inputRadius
                                color: PaletteContext.palette.surface
                                border.width: notes.activeFocus ? 2 : 1
                                border.color: notes.activeFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
                            }
                        }
                        FontMetrics {
                            id: notesMetrics
                            font: notes.font
                        }
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "Priority"
                    }
                    SegmentedChoice {
                        id: priority
                        Layout.fillWidth: true
                        name: "Priority"
                        labels: ["Low", "Medium", "High"]
                        currentIndex: editorState.priority - 1
                        onPicked: index => editorState.priority = index + 1
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "Group"
                    }
                    GroupChoice {
                        objectName: "groupChoice"
                        Layout.fillWidth: true
                        choices: editorState.groupChoices
                        chosenId: editorState.categoryId
                        onChose: id => editorState.categoryId = id
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "Due date & time"
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        PickerButton {
                            objectName: "dueDateButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            name: "Due date"
                            glyph: "calendar"
                            text: editorState.dueDateLabel
                            onClicked: editor.pickDueDate()
                        }
                        PickerButton {
                            objectName: "dueTimeButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            name: "Due time"
                            glyph: "schedule"
                            text: editorState.dueTimeLabel
                            onClicked: {
                                editor.picking = "due"
                                popups.timePicker().openOn(editorState.pickerHour, editorState.pickerMinute)
                            }
                        }
                    }
                    TextAction {
                        objectName: "clearDue"
                        Layout.topMargin: 4
                        visible: editorState.hasDueDate || editorState.hasDueTime
                        glyph: "close"
                        text: "Clear"
                        fontSize: 13
                        Accessible.name: "Clear the due date and time"
                        onClicked: editorState.clearDue()
                    }
                    Caption {
                        objectName: "dueReminderCaption"
                        visible: editorState.hasDueDate && editorState.hasDueTime && editorState.reminderRows.length === 0
                        text: "You'll get a reminder at this time."
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        spacing: 12

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                Layout.fillWidth: true
                                text: "Mark it done by itself"
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: PaletteContext.palette.text
                                font.family: PaletteContext.theme.fontFamily
                                font.pixelSize: 14
                            }
                            Text {
                                id: autoCompleteHint
                                Layout.fillWidth: true
                                text: "For things that finish by happening. A meeting is over when it is over, whether or not you came back to tick it off."
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: PaletteContext.palette.muted
                                font.family: PaletteContext.theme.fontFamily
                                font.pixelSize: 12
                            }
                            TapHandler {
                                onTapped: editorState.autoComplete = !editorState.autoComplete
                            }
                        }
                        Switch {
                            objectName: "autoCompleteSwitch"
                            checked: editorState.autoComplete
                            onToggled: editorState.autoComplete = checked
                            Accessible.name: "Mark it done by itself"
                            Accessible.description: autoCompleteHint.text
                        }
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "How long will it take?"
                    }
                    FormTextField {
                        id: estimate
                        objectName: "estimateField"
                        Layout.fillWidth: true
                        placeholderText: "e.g. 1h30"
                        Accessible.name: "How long will it take?"
                        Accessible.description: editorState.estimateProblem
                        text: editorState.estimate
                        errorText: editorState.estimateProblem
                        onTextEdited: editorState.estimate = text
                        onAccepted: editorState.save()
                    }
                    Flow {
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 8

                        Repeater {
                            model: ["15m", "30m", "1h", "2h", "4h"]

                            EstimateChip {
                                required property string modelData
                                text: modelData
                                // Reads the estimate, so the chips follow the typing.
                                selected: editorState.estimate !== undefined && editorState.chipSelected(modelData)
                                onClicked: editorState.tapChip(modelData)
                            }
                        }
                    }
                    Caption {
                        text: "The week view puts the task this long before its deadline, so you can see when the work has to happen."
                    }

                    FieldLabel {
                        Layout.topMargin: 14
                        text: "Reminders"
                    }
                    // Mostly below the first screenful, the rows are built between frames once the
                    // editor has risen, so a task with many reminders opens as fast as one with none.
                    Loader {
                        objectName: "reminderRows"
                        Layout.fillWidth: true
                        active: editor.risen
                        asynchronous: true
                        sourceComponent: ColumnLayout {
                            spacing: 0

                            Repeater {
                                model: editorState.reminderRows

                                ReminderRow {
                                    objectName: "reminderRow"
                                    required property int index
                                    required property var modelData
                                    Layout.fillWidth: true
                                    Layout.bottomMargin: 8
                                    label: modelData.label
                                    when: modelData.when
                                    passed: modelData.passed
                                    onClicked: editor.pickReminder(index)
                                    onRemove: editorState.removeReminder(index)
                                }
                            }
                        }
                    }
                    TextAction {
                        objectName: "addReminder"
                        glyph: "alarm"
                        text: editorState.reminderRows.length === 0 ? "Add a reminder" : "Add another reminder"
                        onClicked: editor.pickReminder(-1)
                    }
                    Caption {
                        visible: editorState.reminderRows.length === 0
                        text: editorState.hasDueDate && editorState.hasDueTime ? "Add reminders to be nudged before it is due."
                                                                               : "Add as many as you need. The last one is the final reminder."
                    }
                }

                FieldLabel {
                    Layout.topMargin: 14
                    visible: editorState.isEdit
                    text: "Files"
                }
                // The files sit at the foot of the form, below the first screenful: they are built
                // between frames once the editor has risen, so opening a task with many waits for none.
                Loader {
                    id: files
                    Layout.fillWidth: true
                    active: editorState.isEdit && editor.risen
                    asynchronous: true
                    sourceComponent: AttachmentList {
                        todo: editor.todo
                        readOnly: editorState.readOnly
                    }
                }

                AccentButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    visible: !editorState.readOnly
                    text: editorState.saveLabel
                    busy: editorState.saving
                    Accessible.name: text
                    onClicked: editorState.save()
                }
            }
        }
    }

    // The pickers and the question are made the first time they are needed, so the editor
    // opens without building them.
    QtObject {
        id: popups
        property var made: ({})
        function make(name, component) {
            if (!made[name])
                made[name] = component.createObject(editor.contentItem)
            return made[name]
        }
        function datePicker() {
            return make("date", datePickerComponent)
        }
        function timePicker() {
            return make("time", timePickerComponent)
        }
        function confirm() {
            return make("confirm", confirmComponent)
        }
    }

    Component {
        id: confirmComponent
        ConfirmDialog {}
    }

    Component {
        id: datePickerComponent
        DatePickerPopup {
            onPicked: day => {
                if (editor.picking === "due") {
                    editorState.pickDueDay(day)
                    return
                }
                editor.reminderDay = day
                popups.timePicker().openOn(editor.reminderStart.getHours(), editor.reminderStart.getMinutes())
            }
        }
    }

    Component {
        id: timePickerComponent
        TimePickerPopup {
            onPicked: (hour, minute) => {
                if (editor.picking === "due") {
                    editorState.setDueTime(hour, minute)
                    return
                }
                const day = editor.reminderDay
                const moment = new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour, minute, 0)
                if (editor.reminderIndex < 0)
                    editorState.addReminder(moment)
                else
                    editorState.changeReminder(editor.reminderIndex, moment)
            }
        }
    }
}
