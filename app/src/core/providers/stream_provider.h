#pragma once

#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/providers/async_value.h"
#include "core/providers/family.h"
#include "core/providers/override.h"
#include "core/providers/provider_container.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace quorvel {

// An AsyncValue<T> following the Stream<T> that build(ref) returns: loading until the first
// event (keeping the previous value when it rebuilds), then the latest data or error. The stream
// is listened to while the provider's state lives; a rebuild listens to the new stream instead.
// After done the last value stays.
template <class T>
class StreamProvider : public detail::ProviderOf<AsyncValue<T>> {
public:
    using State = AsyncValue<T>;
    using Value = AsyncValue<T>;
    using BuildResult = Stream<T>;
    using BuildFn = std::function<Stream<T>(Ref& ref)>;
    static constexpr bool kWholeState = true;

    StreamProvider(std::string name, BuildFn build, const ProviderOptions& options = {})
        : detail::ProviderOf<State>(std::move(name), options, adapt(std::move(build))) {}
    StreamProvider(detail::ProviderIdentity identity, BuildFn build)
        : detail::ProviderOf<State>(std::move(identity), adapt(std::move(build))) {}

    const detail::ProviderOf<State>& source() const { return *this; }
    static const AsyncValue<T>& project(const State& state) { return state; }

    Override overrideWithValue(AsyncValue<T> value) const {
        return detail::overrideWith<State>(detail::ProviderOf<State>(
            this->identity(), [value = std::move(value)](Ref&, const detail::StateHandle<State>&) { return value; }));
    }
    Override overrideWith(BuildFn build) const {
        return detail::overrideWith<State>(StreamProvider(this->identity(), std::move(build)));
    }

private:
    static typename detail::ProviderOf<State>::StateBuild adapt(BuildFn build) {
        return [build = std::move(build)](Ref& ref, const detail::StateHandle<State>& handle) -> State {
            const State* previous = handle.current();
            Stream<T> stream;
            try {
                stream = build(ref);
            } catch (...) {
                return detail::keepPrevious(AsyncValue<T>::error(std::current_exception()), previous);
            }
            auto subscription = std::make_shared<Subscription>(stream.listen(
                [handle](const T& value) { handle.set(AsyncValue<T>::data(value)); },
                [handle](std::exception_ptr error) {
                    handle.set(detail::keepPrevious(AsyncValue<T>::error(std::move(error)), handle.current()));
                }));
            ref.onDispose([subscription] { subscription->cancel(); });
            return detail::keepPrevious(AsyncValue<T>::loading(), previous);
        };
    }
};

template <class T, class Arg>
using StreamProviderFamily = Family<StreamProvider<T>, Arg>;

}  // namespace quorvel
