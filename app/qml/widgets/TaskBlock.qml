import QtQuick
import QtQuick.Controls
import Kelvory

// One task or calendar event in an hour grid: tinted by its colour, outlined in the alert colour
// while it runs or is late, a stripe along its left edge, its times and its title. A tap opens a
// task; an event only shows itself.
AbstractButton {
    id: block

    required property placedTask placed
    property date now
    property bool showTimes: true
    property int maxLines: 3

    // A task block was tapped or pressed from the keyboard.
    signal tapped
    // An arrow key asks for the previous (-1) or the next (+1) block in time order.
    signal stepFocus(int step)

    readonly property appPalette palette: PaletteContext.palette
    readonly property color ink: TimelineFacts.colour(placed)
    readonly property bool running: TimelineFacts.isRunning(placed, now)
    readonly property bool late: TimelineFacts.isLate(placed, now)
    readonly property bool completed: TimelineFacts.isCompleted(placed)
    readonly property color alert: "#f43f5e"

    function tint(opacity) {
        return Qt.tint(palette.surface, Qt.rgba(ink.r, ink.g, ink.b, opacity))
    }

    padding: 0
    hoverEnabled: true
    focusPolicy: placed.isEvent ? Qt.NoFocus : Qt.StrongFocus
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: TimelineFacts.spoken(placed, now)
    Accessible.onPressAction: block.clicked()
    Keys.onReturnPressed: block.clicked()
    Keys.onEnterPressed: block.clicked()
    Keys.onUpPressed: block.stepFocus(-1)
    Keys.onLeftPressed: block.stepFocus(-1)
    Keys.onDownPressed: block.stepFocus(1)
    Keys.onRightPressed: block.stepFocus(1)
    onClicked: {
        if (!placed.isEvent)
            tapped()
    }

    background: Rectangle {
        radius: 7
        color: block.tint(block.placed.isEvent ? 0.1 : block.running ? 0.3 : 0.16)
        border.width: block.visualFocus ? 2 : block.running || block.late ? 1.5 : 1
        border.color: block.visualFocus ? block.palette.accent
                      : block.running || block.late ? block.alert
                      : Qt.rgba(block.ink.r, block.ink.g, block.ink.b, 0.4)

        // The stripe follows the rounded corners on the left.
        Item {
            width: 3
            height: parent.height
            clip: true

            Rectangle {
                width: 14
                height: parent.height
                radius: 7
                color: block.ink
            }
        }
    }

    contentItem: Item {
        clip: true

        Column {
            x: 7
            y: 3
            width: parent.width - 10
            spacing: 1

            Text {
                objectName: "blockTimes"
                width: parent.width
                visible: block.showTimes
                text: TimelineFacts.timesText(block.placed.window)
                maximumLineCount: 1
                elide: Text.ElideNone
                clip: true
                color: block.late ? block.alert : block.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 10
            }
            Text {
                objectName: "blockTitle"
                width: parent.width
                text: WeekViewText.itemTitle(block.placed)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: block.maxLines
                elide: Text.ElideRight
                color: block.completed ? block.palette.faint : block.palette.text
                font.strikeout: block.completed
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }
}
