import QtQuick
import Kelvory

// An item without a time of day in an all-day strip: a dot when the strip is narrow, otherwise a
// small card with a colour bar and the title. Ringed in the alert colour while it runs. A task the
// person may edit can be carried onto an hour; it stays faint here meanwhile. A tap or Enter opens
// a task; an event only shows and reads itself. A plain item, as the blocks are, so the role set
// here is the one reported.
Item {
    id: chip

    required property placedTask placed
    property date now
    property bool compact: false
    property var carrier: null

    signal tapped

    function press() {
        if (!placed.isEvent)
            tapped()
    }

    readonly property appPalette palette: PaletteContext.palette
    readonly property color ink: TimelineFacts.chipColour(placed, now)
    readonly property bool running: TimelineFacts.isRunning(placed, now) && !placed.isEvent
    readonly property bool completed: TimelineFacts.isCompleted(placed)

    opacity: carryGrip.carrying ? 0.35 : 1
    implicitWidth: compact ? 10 : 80
    implicitHeight: compact ? 10 : 19
    activeFocusOnTab: true
    Accessible.role: placed.isEvent ? Accessible.StaticText : Accessible.Button
    Accessible.name: TimelineFacts.spoken(placed, now)
    Accessible.focusable: true
    Accessible.onPressAction: chip.press()
    Keys.onReturnPressed: chip.press()
    Keys.onEnterPressed: chip.press()
    Keys.onSpacePressed: chip.press()

    MouseArea {
        anchors.fill: parent
        onClicked: chip.press()
    }

    Rectangle {
        anchors.fill: parent
        radius: chip.compact ? 5 : 6
        color: chip.compact ? Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, chip.completed ? 0.35 : 1)
                            : Qt.tint(chip.palette.surface, Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, 0.16))
        border.width: chip.activeFocus ? 2 : chip.running ? 1.5 : chip.compact ? 0 : 1
        border.color: chip.activeFocus ? chip.palette.accent
                      : chip.running ? "#f43f5e"
                      : Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, 0.4)
    }

    Item {
        anchors.fill: parent
        visible: !chip.compact

        Rectangle {
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 11
            radius: 1
            color: chip.ink
        }
        Text {
            x: 12
            width: parent.width - 16
            anchors.verticalCenter: parent.verticalCenter
            text: WeekViewText.itemTitle(chip.placed)
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: chip.completed ? chip.palette.faint : chip.palette.text
            font.strikeout: chip.completed
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }

    CarryGrip {
        id: carryGrip
        anchors.fill: parent
        todo: chip.placed.isEvent ? null : chip.placed.todo
        carrier: chip.carrier
        onTapped: chip.press()
    }
}
