// Cuts one signal-slot connection for a scope and makes it again at the end of it, so that
// a slot can set a partner control without the partner's reply echoing back into it.
#pragma once

#include <QObject>

template <typename Sender, typename Signal, typename Receiver, typename Slot>
class ScopedDisconnection {
public:
    ScopedDisconnection(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
        : _sender(sender)
        , _signal(signal)
        , _receiver(receiver)
        , _slot(slot)
        , _wasConnected(QObject::disconnect(sender, signal, receiver, slot))
    {
    }

    // Only a connection that was cut is made again, so nested scopes never double it.
    ~ScopedDisconnection()
    {
        if (_wasConnected)
            QObject::connect(_sender, _signal, _receiver, _slot);
    }

    ScopedDisconnection(const ScopedDisconnection&) = delete;
    ScopedDisconnection& operator=(const ScopedDisconnection&) = delete;

private:
    Sender* _sender;
    Signal _signal;
    Receiver* _receiver;
    Slot _slot;
    bool _wasConnected;
};
