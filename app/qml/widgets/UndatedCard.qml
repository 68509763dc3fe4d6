import QtQuick
import QtQuick.Controls
import Kelvory

// A task without a date: its title over its priority and group, tinted by the group's colour
// with a bar at the left. A tap opens it; a long press or a mouse drag carries it onto an hour.
AbstractButton {
    id: card

    required property todo task
    property var carrier: null

    readonly property appPalette palette: PaletteContext.palette
    readonly property color ink: task.categoryColorValue

    opacity: carryGrip.carrying ? 0.35 : 1
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: content.implicitHeight + 14
    Accessible.role: Accessible.Button
    Accessible.name: task.title + ", " + TimelineFacts.undatedDetail(task) + ", no date"
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Rectangle {
        radius: 8
        color: Qt.tint(card.palette.surface, Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.12))
        border.width: card.visualFocus ? 2 : 0
        border.color: card.palette.accent

        Item {
            width: 3
            height: parent.height
            clip: true

            Rectangle {
                width: 16
                height: parent.height
                radius: 8
                color: card.ink
            }
        }
    }

    contentItem: Item {
        Column {
            id: content
            x: 11
            y: 7
            width: parent.width - 18
            spacing: 2

            Text {
                width: parent.width
                text: card.task.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: card.task.completed ? card.palette.faint : card.palette.text
                font.strikeout: card.task.completed
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: TimelineFacts.undatedDetail(card.task)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    CarryGrip {
        id: carryGrip
        parent: card
        anchors.fill: parent
        todo: card.task
        carrier: card.carrier
        onTapped: card.clicked()
    }
}
