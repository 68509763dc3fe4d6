import QtQuick
import QtQuick.Controls
import Kelvory

// One day's items without a time of day, in the all-day row: full chips one under another, or
// dots in rows when the strip is narrower than 88. Scrolls when they do not fit.
Rectangle {
    id: strip

    property var items: []
    property date now
    property var carrier: null

    signal open(var todo)

    readonly property bool compact: width < 88

    color: PaletteContext.palette.surface

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        contentHeight: flow.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Flow {
            id: flow
            width: parent.width
            spacing: 3
            flow: Flow.LeftToRight

            Repeater {
                model: strip.items
                delegate: AllDayChip {
                    required property var modelData
                    objectName: "allDayChip"
                    placed: modelData
                    now: strip.now
                    compact: strip.compact
                    carrier: strip.carrier
                    width: strip.compact ? 10 : flow.width
                    onTapped: strip.open(modelData.todo)
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: PaletteContext.palette.border
    }
}
