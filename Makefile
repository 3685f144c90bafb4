# Thin wrappers over the CMake presets. `make run` and `make test` install what
# is missing first, so a fresh Debian machine needs nothing else.
JOBS ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j$(JOBS)

.PHONY: all deps build run test package bench sanitize tsan fuzz clean format

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build build/release -j$(JOBS)

run: build
	./build/release/app/skorva

test: build
	cd build/release && ctest $(CTEST_FLAGS)

# The Debian package build/release/skorva_<version>_<arch>.deb.
package: build
	cmake --build build/release --target package

bench: build
	./build/release/bench/skorva-bench

sanitize: deps
	cmake --preset dev $(CMAKE_ARGS)
	cmake --build build/dev -j$(JOBS)
	cd build/dev && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_FLAGS)
	$(MAKE) tsan

tsan: deps
	cmake --preset tsan
	cmake --build build/tsan -j$(JOBS)
	cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ctest $(CTEST_FLAGS) -L threads

fuzz: deps
	cmake --preset fuzz
	cmake --build build/fuzz -j$(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
