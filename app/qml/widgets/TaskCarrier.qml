import QtQuick
import Kelvory

// Carries a task over the grid: the card under the pointer while it is carried, and, over the
// hour area, the time it would land at (drawn by the grid as the drop hint). Letting go there
// hands the task on to be due at the end of that time.
Item {
    id: carrier

    // The scrolling hour area the task is dropped on.
    property Flickable hourArea
    property weekPlan plan
    property real hourHeight: 56
    property real columnWidth: 1
    property int dayCount: 1

    signal reschedule(var todo, date deadline, int minutes)

    readonly property alias carry: carry
    readonly property bool carrying: carry.carrying

    function pickUp(todo, scenePoint) {
        if (!carry.pickUp(todo))
            return false
        carryTo(scenePoint)
        return true
    }

    function carryTo(scenePoint) {
        const over = hourArea.mapFromItem(null, scenePoint.x, scenePoint.y)
        if (over.x >= 0 && over.x < hourArea.width && over.y >= 0 && over.y < hourArea.height)
            carry.hoverAt(Math.min(Math.floor(over.x / columnWidth), dayCount - 1), over.y + hourArea.contentY)
        else
            carry.leave()
        // Centred over the pointer; over the hours it rides just above it, so that the drop
        // hint that starts at the pointer stays in sight.
        const here = carrier.mapFromItem(null, scenePoint.x, scenePoint.y)
        card.x = here.x - 60
        card.y = carry.hovering ? here.y - card.height - 6 : here.y - 14
    }

    function drop() {
        carry.drop(plan)
    }

    TaskCarry {
        id: carry
        hourHeight: carrier.hourHeight
        onReschedule: (todo, deadline, minutes) => carrier.reschedule(todo, deadline, minutes)
    }

    // The carried card, centred over the pointer.
    Item {
        id: card
        objectName: "carriedCard"
        visible: carry.carrying
        width: 120
        height: title.implicitHeight + 14

        readonly property color ink: carry.carrying ? carry.todo.categoryColorValue : "#94a3b8"

        Rectangle {
            x: 1
            y: 3
            width: parent.width
            height: parent.height
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.tint("white", Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.9))
        }
        Text {
            id: title
            x: 8
            y: 7
            width: parent.width - 16
            text: carry.carrying ? carry.todo.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
        }
    }
}
