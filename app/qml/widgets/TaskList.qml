import QtQuick
import QtQuick.Controls
import Kelvory

// The visible tasks as tiles, optionally headed by the invitation cards and the shared-group
// banner. Up and Down move through the tasks, Enter opens one, Space ticks it, Delete deletes
// it (as a swipe from the right edge does, where swiping is on). Pulling the list down past its
// top reloads.
ListView {
    id: list

    property var now: new Date()
    property bool swipeToDelete: false
    property bool showHeader: false
    property var selectedId: null
    property real sidePadding: 16

    signal open(var todo)
    signal toggle(var todo)
    signal remove(var todo)
    signal answerInvitation(var invitation, bool accept)
    signal reload

    readonly property var todos: KelvoryApp.todos
    readonly property bool pulledToReload: contentY < originY - 72

    model: todos.visibleTodos
    spacing: 10
    focus: true
    keyNavigationEnabled: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.DragOverBounds
    flickDeceleration: 3000
    maximumFlickVelocity: 4000
    reuseItems: true
    // Tiles a screen or so beyond the view are made ahead, in the idle time between frames, so
    // scrolling does not wait for them.
    cacheBuffer: Math.max(height, 600)
    Accessible.role: Accessible.List
    Accessible.name: "Tasks"
    ScrollBar.vertical: ScrollBar {}

    onDragEnded: {
        if (pulledToReload)
            list.reload()
    }

    header: Column {
        width: list.width
        topPadding: list.showHeader ? 16 : 8
        bottomPadding: list.showHeader && (invitations.count > 0 || banner.visible) ? 10 : 0
        spacing: 10

        Repeater {
            id: invitations
            model: list.showHeader ? list.todos.invitations : null

            InvitationCard {
                x: list.sidePadding
                width: list.width - 2 * list.sidePadding
                onAccept: list.answerInvitation(invitation, true)
                onDecline: list.answerInvitation(invitation, false)
            }
        }

        SharedBanner {
            id: banner
            x: list.sidePadding
            width: list.width - 2 * list.sidePadding
            visible: list.showHeader && list.todos.hasActiveCategory && !list.todos.activeCategory.isMine
            group: list.todos.activeCategory
        }
    }

    delegate: TodoTile {
        id: tile

        required property int index

        x: list.sidePadding
        width: list.width - 2 * list.sidePadding
        now: list.now
        selected: list.selectedId !== null && list.selectedId === todo.id
        swipe.enabled: list.swipeToDelete && todo.canEdit
        swipe.right: Rectangle {
            width: tile.width
            height: tile.height
            radius: 14
            color: "#f43f5e"
            Icon {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                name: "delete"
                size: 24
                color: "white"
            }
        }
        swipe.onCompleted: list.remove(todo)
        ListView.onReused: swipe.close()
        onClicked: {
            list.currentIndex = index
            list.open(todo)
        }
        onToggled: list.toggle(todo)
        Keys.onDeletePressed: {
            if (todo.canEdit)
                list.remove(todo)
        }
    }
}
