import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// "New group": a name, a colour and, when groups exist, an optional parent. Add creates the group
// unless the name is blank; either way the dialog closes.
Dialog {
    id: dialog

    readonly property var swatches: ["#14b8a6", "#10b981", "#f59e0b", "#f43f5e", "#0ea5e9", "#a855f7"]
    property string color: swatches[0]
    // "No parent (top level)", then every loaded group, own and shared, in the loaded order.
    property var parentEntries: []

    function openAfresh() {
        const entries = [{ "label": "No parent (top level)", "value": null }]
        const groups = KelvoryApp.todos.categoryList()
        for (let i = 0; i < groups.length; ++i)
            entries.push({ "label": groups[i].pathLabel, "value": groups[i].id })
        parentEntries = entries
        nameField.text = ""
        color = swatches[0]
        parentBox.currentIndex = 0
        open()
        nameField.forceActiveFocus()
    }

    function add() {
        const name = nameField.text.trim()
        if (name !== "") {
            const parentId = parentBox.currentIndex > 0 ? parentBox.currentValue : null
            KelvoryApp.todos.requestAddCategory(name, dialog.color, parentId)
        }
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent.width - 32)
    modal: true
    focus: true
    title: "New group"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Scrim {}
    background: Rectangle {
        radius: 16
        color: PaletteContext.palette.surface
    }

    contentItem: ColumnLayout {
        spacing: 16

        FormTextField {
            id: nameField
            objectName: "groupNameField"
            Layout.fillWidth: true
            placeholderText: "e.g. Shopping"
            Accessible.name: "Group name"
            Keys.onReturnPressed: dialog.add()
            Keys.onEnterPressed: dialog.add()
        }

        Row {
            spacing: 10
            Accessible.role: Accessible.Grouping
            Accessible.name: "Colour"

            Repeater {
                model: dialog.swatches

                RadioChoice {
                    id: swatch
                    required property string modelData
                    readonly property bool chosen: dialog.color === modelData
                    objectName: "swatch" + modelData
                    width: 30
                    height: 30
                    checked: chosen
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: "Colour " + modelData
                    Accessible.onPressAction: clicked()
                    Keys.onSpacePressed: clicked()
                    onClicked: dialog.color = modelData
                    background: Rectangle {
                        radius: 15
                        color: swatch.modelData
                        border.width: swatch.chosen ? 2.5 : swatch.visualFocus ? 2 : 0
                        border.color: swatch.chosen ? PaletteContext.palette.text : PaletteContext.palette.accent
                    }
                }
            }
        }

        ColumnLayout {
            visible: dialog.parentEntries.length > 1
            Layout.fillWidth: true
            spacing: 0

            FieldLabel {
                text: "Parent group (optional)"
            }
            ComboBox {
                id: parentBox
                objectName: "parentGroupBox"
                Layout.fillWidth: true
                textRole: "label"
                valueRole: "value"
                Accessible.name: "Parent group (optional)"
                model: dialog.parentEntries
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: parentBox.width
                    text: modelData.label
                    highlighted: parentBox.highlightedIndex === index
                    contentItem: Text {
                        text: parent.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: PaletteContext.palette.text
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "cancelGroupButton"
            text: "Cancel"
            flat: true
            font.capitalization: Font.MixedCase
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            Accessible.onPressAction: dialog.reject()
        }
        Button {
            objectName: "addGroupButton"
            text: "Add"
            flat: true
            font.capitalization: Font.MixedCase
            font.weight: Font.Bold
            Accessible.onPressAction: dialog.add()
            onClicked: dialog.add()
        }
    }
}
