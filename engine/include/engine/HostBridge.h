#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The host's static methods, named by class, method and signature (as the phone host's Java
/// side names them). The desktop fills the registry with real answers and tests with fakes; a
/// method nobody registered is absent: calls to it give "" or do nothing, with a log line.
/// Signatures in use: "()Ljava/lang/String;", "(Ljava/lang/String;)V",
/// "(Ljava/lang/String;)Ljava/lang/String;", "()V".
///
/// Also the native entry points by which the host hands values to the app (device id, client
/// code): the app registers handlers by name, the host calls them.
///
/// Every function is safe from any thread. Handlers run on the calling thread, outside the
/// registry's lock, so a handler may itself call into the bridge.
class HostBridge {
public:
    /// A host method. Takes the string argument ("" for the no-argument signatures) and returns
    /// the answer (ignored for the "V" signatures).
    using Method = std::function<std::string(const std::string& argument)>;
    /// A native entry point: receives what the host hands over.
    using NativeEntry = std::function<void(const std::string& argument)>;

    static constexpr const char* kStringNoArg = "()Ljava/lang/String;";
    static constexpr const char* kVoidStringArg = "(Ljava/lang/String;)V";
    static constexpr const char* kStringStringArg = "(Ljava/lang/String;)Ljava/lang/String;";
    static constexpr const char* kVoidNoArg = "()V";

    /// Makes the method present (replacing one of the same name and signature).
    static void registerMethod(const std::string& className, const std::string& methodName,
                               const std::string& signature, Method method);
    static void unregisterMethod(const std::string& className, const std::string& methodName,
                                 const std::string& signature);
    /// Removes every method and every native entry, and forgets the call record.
    static void reset();

    /// Whether the host has the method with exactly this signature.
    static bool hasMethod(const std::string& className, const std::string& methodName,
                          const std::string& signature);

    /// "()Ljava/lang/String;": the answer, or "" when absent.
    static std::string callStaticStringMethod(const std::string& className, const std::string& methodName);
    /// "(Ljava/lang/String;)Ljava/lang/String;": the answer, or "" when absent.
    static std::string callStaticStringMethod(const std::string& className, const std::string& methodName,
                                              const std::string& argument);
    /// "()V": does nothing when absent.
    static void callStaticVoidMethod(const std::string& className, const std::string& methodName);
    /// "(Ljava/lang/String;)V": does nothing when absent.
    static void callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& argument);
    /// Any signature: the answer, or "" when absent (`found` tells which).
    static std::string call(const std::string& className, const std::string& methodName,
                            const std::string& signature, const std::string& argument, bool* found = nullptr);

    /// One call as recorded: what was asked and whether the method was there.
    struct Call {
        std::string className, methodName, signature, argument;
        bool found = false;
    };
    /// Every call since the last reset or clearCalls, in order.
    static std::vector<Call> calls();
    static void clearCalls();

    /// The app's handler for a hand-over by name. Hand-overs made before the handler existed
    /// were kept and are delivered to it now, in order, on this thread.
    static void registerNativeEntry(const std::string& name, NativeEntry entry);
    static void unregisterNativeEntry(const std::string& name);
    static bool hasNativeEntry(const std::string& name);
    /// The host hands a value over. Runs the handler now on this thread and returns true; with
    /// no handler yet, keeps the value for registerNativeEntry and returns false.
    static bool callNativeEntry(const std::string& name, const std::string& argument);
};

}  // namespace engine
