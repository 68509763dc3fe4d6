import QtQml

// Keeps one object of `component` made ahead of need, built in small steps between frames, so
// showing it costs only its first frame. take() hands it over with the given properties set (or
// makes one at once when none is ready yet); the owner destroys what it took, and the next is
// prepared then.
QtObject {
    id: prepared

    property Component component
    // The parent of the objects made; they go with it.
    property QtObject owner
    // True once the next object is made and waits.
    property bool ready: false

    property var incubator: null

    function prepare() {
        if (incubator !== null || component === null || owner === null)
            return
        incubator = component.incubateObject(owner, {}, Qt.Asynchronous)
        if (incubator.status === Component.Ready)
            ready = true
        else
            incubator.onStatusChanged = status => prepared.ready = status === Component.Ready
    }

    function take(properties) {
        prepare()
        incubator.forceCompletion()
        let made = incubator.object
        incubator = null
        ready = false
        if (made === null)
            made = component.createObject(owner, properties)
        else
            for (const name in properties)
                made[name] = properties[name]
        // The next one is made once this one is gone, so its making never competes with this
        // one's first frames.
        made.Component.destruction.connect(prepared.prepare)
        return made
    }
}
