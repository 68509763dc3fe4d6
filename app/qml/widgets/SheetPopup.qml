import QtQuick
import QtQuick.Controls
import Kelvory

// A modal sheet over the whole window: a veil, and a card standing on the bottom edge (the
// whole width on narrow windows, at most `cardWidth` and centred on wide ones). A click on the
// veil or Escape asks the sheet to go (dismissRequested); the owner decides whether it closes.
Popup {
    id: sheet

    // The card's own height; the sheet keeps 24 of the window above it.
    property real cardHeight: 0
    property real cardWidth: 640
    default property alias cardData: card.data

    signal dismissRequested

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: null
    Overlay.modal: Item {}

    contentItem: Item {
        Keys.onEscapePressed: sheet.dismissRequested()

        Scrim {
            anchors.fill: parent
            opacity: sheet.opacity

            MouseArea {
                anchors.fill: parent
                onClicked: sheet.dismissRequested()
            }
        }

        Item {
            id: card

            x: (parent.width - width) / 2
            y: parent.height - height
            width: Math.min(sheet.cardWidth, parent.width)
            height: Math.min(sheet.cardHeight, parent.height - 24)

            // Clicks on the card never reach the veil.
            MouseArea {
                anchors.fill: parent
                z: -1
            }
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 160
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 120
        }
    }
}
