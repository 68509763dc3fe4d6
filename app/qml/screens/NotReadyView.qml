import QtQuick
import Kelvory

// Stands in the body while the week and day views are not built yet: it says so plainly and
// offers the list.
EmptyState {
    property string view: "week"

    objectName: "viewNotReady"
    glyph: "calendar"
    title: view === "day" ? "The day view is not ready yet" : "The week view is not ready yet"
    message: "Your tasks are all in the list for now."
    actionText: "Show the list"
}
