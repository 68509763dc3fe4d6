import QtQuick
import QtQuick.Controls
import Kelvory

// The main screen below 900 wide: a top bar with the view bar, the group drawer, the body and a
// floating button for a new task.
Item {
    id: narrow

    required property TodoListScreenState listState

    signal open(var todo)
    signal toggle(var todo)
    signal addTask
    signal addGroup
    signal openSheet(var category)
    signal openSettings
    signal answerInvitation(var invitation, bool accept)

    readonly property appPalette palette: PaletteContext.palette
    readonly property var todos: KelvoryApp.todos
    readonly property var auth: KelvoryApp.auth
    readonly property bool canAdd: !todos.hasActiveCategory || todos.activeCategory.canEdit

    Rectangle {
        id: topBar
        width: parent.width
        height: 64 + viewBar.height
        color: narrow.palette.surface
        Accessible.role: Accessible.ToolBar
        Accessible.name: "Top bar"

        IconButton {
            id: menuButton
            objectName: "groupsButton"
            x: 4
            y: 10
            glyph: "menu"
            iconSize: 24
            ink: narrow.palette.text
            tip: "Groups"
            onClicked: drawer.open()
        }

        Column {
            anchors.left: menuButton.right
            anchors.leftMargin: 8
            anchors.right: badge.left
            anchors.rightMargin: 8
            y: 12

            Text {
                objectName: "screenTitle"
                width: parent.width
                text: narrow.todos.hasActiveCategory ? narrow.todos.activeCategory.name : "My Todos"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: narrow.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "screenCounts"
                text: narrow.todos.openCount + " open · " + narrow.todos.doneCount + " done"
                color: narrow.palette.muted
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        AbstractButton {
            id: badge
            objectName: "accountButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            y: 14
            width: 36
            height: 36
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: "Account"
            Accessible.onPressAction: accountMenu.open()
            onClicked: accountMenu.open()
            background: Rectangle {
                radius: 18
                color: "#0d9488"
                border.width: badge.visualFocus ? 2 : 0
                border.color: narrow.palette.text
            }
            contentItem: Text {
                text: narrow.auth.hasUser ? narrow.auth.user.initials : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "white"
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }

            Menu {
                id: accountMenu
                y: 48
                x: badge.width - width
                background: Rectangle {
                    implicitWidth: 220
                    radius: 8
                    color: narrow.palette.surface
                    border.color: narrow.palette.border
                }

                MenuItem {
                    enabled: false
                    contentItem: Column {
                        Text {
                            text: narrow.auth.hasUser ? narrow.auth.user.displayName : ""
                            textFormat: Text.PlainText
                            color: narrow.palette.text
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                        Text {
                            text: narrow.auth.hasUser ? narrow.auth.user.email : ""
                            textFormat: Text.PlainText
                            color: narrow.palette.muted
                            font.family: PaletteContext.theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
                MenuSeparator {}
                MenuEntry {
                    objectName: "settingsEntry"
                    glyph: "tune"
                    text: "Settings"
                    onTriggered: narrow.openSettings()
                }
                MenuEntry {
                    objectName: "logoutEntry"
                    glyph: "logout"
                    ink: "#f43f5e"
                    text: "Log out"
                    onTriggered: narrow.auth.signOut()
                }
            }
        }

        ViewBar {
            id: viewBar
            y: 64
            width: parent.width
            filter: narrow.todos.filter
            viewChoice: narrow.listState.viewChoice
            resolvedView: narrow.listState.resolvedView
            onFilterPicked: filter => narrow.todos.filter = filter
            onViewPicked: choice => narrow.listState.pickView(choice)
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: narrow.palette.border
        }
    }

    Item {
        id: body
        objectName: "narrowBody"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        // Which of the body's cases applies, first match wins.
        readonly property string shown: narrow.todos.loading && narrow.todos.loadedCount === 0 ? "loading"
                                       : narrow.todos.hasError && narrow.todos.loadedCount === 0 ? "failed"
                                       : narrow.todos.visibleCount === 0 && narrow.todos.invitationCount > 0 ? "invitations"
                                       : narrow.todos.visibleCount === 0 ? "empty"
                                       : narrow.listState.resolvedView !== "list" ? "time"
                                       : "list"

        BusyIndicator {
            anchors.centerIn: parent
            visible: body.shown === "loading"
            running: visible
        }

        EmptyState {
            objectName: "loadFailed"
            anchors.fill: parent
            visible: body.shown === "failed"
            glyph: "cloudOff"
            title: "Could not load"
            message: narrow.todos.error
            actionText: "Try again"
            onAction: narrow.todos.requestLoad()
        }

        EmptyState {
            objectName: "allClear"
            anchors.fill: parent
            visible: body.shown === "empty"
            glyph: "celebration"
            title: "All clear"
            message: GroupFacts.emptyMessage(narrow.todos.hasActiveCategory, narrow.todos.activeCategory)
        }

        Loader {
            objectName: "narrowTimeView"
            anchors.fill: parent
            active: body.shown === "time"
            sourceComponent: WeekView {
                id: weekView
                dayOnly: narrow.listState.resolvedView === "day"
                weekStartsOn: narrow.listState.weekStartsOn
                showWeekend: narrow.auth.hasUser && narrow.auth.user.showWeekend
                onOpen: todo => narrow.open(todo)

                Repeater {
                    model: narrow.todos.invitations

                    InvitationCard {
                        x: 12
                        width: weekView.width - 24
                        onAccept: narrow.answerInvitation(invitation, true)
                        onDecline: narrow.answerInvitation(invitation, false)
                    }
                }
                SharedBanner {
                    x: 12
                    width: weekView.width - 24
                    visible: narrow.todos.hasActiveCategory && !narrow.todos.activeCategory.isMine
                    group: narrow.todos.activeCategory
                }
            }
        }

        TaskList {
            id: taskList
            objectName: "taskList"
            anchors.fill: parent
            visible: body.shown === "list" || body.shown === "invitations"
            now: narrow.listState.now
            swipeToDelete: true
            showHeader: true
            bottomMargin: 96
            onOpen: todo => narrow.open(todo)
            onToggle: todo => narrow.toggle(todo)
            onRemove: todo => narrow.todos.requestDelete(todo.id)
            onAnswerInvitation: (invitation, accept) => narrow.answerInvitation(invitation, accept)
            onReload: narrow.todos.requestLoad()
        }
    }

    RoundButton {
        objectName: "addTaskButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        visible: narrow.canAdd
        focusPolicy: Qt.StrongFocus
        Accessible.name: "New task"
        Accessible.onPressAction: narrow.addTask()
        onClicked: narrow.addTask()
        background: Rectangle {
            radius: 28
            color: "#0d9488"
            border.width: parent.visualFocus ? 2 : 0
            border.color: narrow.palette.text
        }
        contentItem: Icon {
            name: "add"
            size: 28
            color: "white"
        }
    }

    GroupDrawer {
        id: drawer
        objectName: "groupDrawer"
        parent: narrow
        height: narrow.height
        onAddGroup: narrow.addGroup()
        onOpenSheet: category => narrow.openSheet(category)
    }

    Component.onCompleted: taskList.forceActiveFocus()
}
