import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kelvory

// One task as a card: the tick box, the title and a wrapping line of facts. What a tap and a
// tick do is the list's to decide; a list may also let the card be swiped away (swipe.enabled).
SwipeDelegate {
    id: tile

    required property todo todo
    // The moment the facts are worked out against.
    property date now: new Date()
    property bool selected: false

    signal toggled

    readonly property appPalette palette: PaletteContext.palette
    readonly property bool late: TaskFacts.isLate(todo, now)
    readonly property color priorityColor: todo.priority === 3 ? "#f43f5e" : todo.priority === 2 ? "#f59e0b" : "#10b981"

    padding: 14
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    swipe.enabled: false
    Accessible.role: Accessible.ListItem
    Accessible.name: TaskFacts.spoken(todo, now)
    Accessible.onPressAction: tile.clicked()
    Keys.onSpacePressed: tile.toggled()
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()

    background: Rectangle {
        radius: 14
        color: tile.palette.surface
        border.width: tile.visualFocus || tile.selected ? 2 : 1
        border.color: tile.late ? "#f43f5e" : tile.visualFocus || tile.selected ? tile.palette.accent : tile.palette.border

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.palette.text
            opacity: tile.hovered ? 0.03 : 0
        }

        Ripple {
            clipRadius: 14
            width: parent.width
            height: parent.height
            pressed: tile.pressed
            anchor: tile
            active: tile.down
            color: Qt.rgba(0.5, 0.5, 0.5, 0.15)
        }
    }

    contentItem: Row {
        spacing: 12

        TickChoice {
            id: checkbox

            y: 1
            width: 22
            height: 22
            checked: tile.todo.completed
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.name: "Done: " + tile.todo.title
            Accessible.onPressAction: tile.toggled()
            Accessible.onToggleAction: tile.toggled()
            onClicked: tile.toggled()

            readonly property bool readOnly: !tile.todo.canEdit
            readonly property color ink: readOnly ? tile.palette.faint : tile.todo.completed ? "#10b981" : "#14b8a6"

            background: Rectangle {
                radius: 7
                border.width: 2
                border.color: checkbox.ink
                color: tile.todo.completed ? checkbox.ink : checkbox.hovered ? Qt.rgba(checkbox.ink.r, checkbox.ink.g, checkbox.ink.b, 0.12) : "transparent"
            }
            contentItem: Icon {
                name: "check"
                size: 14
                color: "white"
                visible: tile.todo.completed
            }
        }

        Column {
            width: tile.availableWidth - checkbox.width - 12
            spacing: 6

            Text {
                width: parent.width
                text: tile.todo.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: tile.todo.completed ? tile.palette.faint : tile.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.strikeout: tile.todo.completed
            }

            Flow {
                width: parent.width
                spacing: 4

                // The priority chip.
                Rectangle {
                    width: chipRow.implicitWidth + 18
                    height: chipRow.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(tile.priorityColor.r, tile.priorityColor.g, tile.priorityColor.b, 0.14)

                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: tile.priorityColor
                        }
                        Text {
                            text: tile.todo.priorityLabel
                            textFormat: Text.PlainText
                            color: tile.priorityColor
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Item {
                    width: 6
                    height: 1
                }

                Meta {
                    visible: tile.todo.hasDueDate
                    glyph: tile.late ? "calendarLate" : "calendar"
                    label: TaskFacts.dueLabel(tile.todo, tile.now)
                    ink: tile.late ? "#f43f5e" : "transparent"
                }
                Meta {
                    visible: tile.todo.hasEstimatedMinutes
                    glyph: "hourglass"
                    label: TaskFacts.estimateLabel(tile.todo)
                }
                // The group: its colour dot and name.
                Row {
                    visible: tile.todo.hasCategoryName
                    rightPadding: 6
                    spacing: 5

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: tile.todo.categoryColorValue
                    }
                    Text {
                        text: tile.todo.categoryName
                        textFormat: Text.PlainText
                        color: tile.palette.muted
                        font.family: PaletteContext.theme.fontFamily
                        font.pixelSize: 13
                    }
                }
                Icon {
                    visible: tile.todo.notes !== ""
                    name: "notes"
                    size: 14
                    color: tile.palette.faint
                    width: 20
                    horizontalAlignment: Text.AlignLeft
                }
                Meta {
                    visible: tile.todo.hasOwnerName
                    glyph: "person"
                    label: tile.todo.ownerName
                }
                Meta {
                    visible: !tile.todo.hasOwnerName && tile.todo.isShared
                    glyph: "link"
                    label: "Shared"
                }
                Icon {
                    visible: !tile.todo.canEdit
                    name: "visibility"
                    size: 14
                    color: tile.palette.faint
                }
            }
        }
    }

    // One fact: an icon and a label, in the given ink or muted.
    component Meta: Row {
        property string glyph
        property string label
        property color ink: "transparent"
        readonly property bool inked: ink.a > 0

        rightPadding: 6
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.glyph
            size: 14
            color: parent.inked ? parent.ink : tile.palette.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            textFormat: Text.PlainText
            color: parent.inked ? parent.ink : tile.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            font.weight: parent.inked ? Font.DemiBold : Font.Normal
        }
    }
}
