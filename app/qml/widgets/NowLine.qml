import QtQuick

// The present moment across a day column: a dot and a 2-pixel line in the alert colour. The
// line runs 3 pixels below the item's top.
Item {
    height: 8
    Accessible.ignored: true

    Rectangle {
        width: 8
        height: 8
        radius: 4
        color: "#f43f5e"
    }
    Rectangle {
        x: 8
        y: 3
        width: parent.width - 8
        height: 2
        color: "#f43f5e"
    }
}
