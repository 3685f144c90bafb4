# Thin wrappers over the CMake presets (CMakePresets.json names the build
# folders). `make run` and `make test` install what is missing first, so a
# fresh Debian machine needs nothing else.
JOBS ?= $(shell nproc)
CTEST_FLAGS ?= -j$(JOBS)

.PHONY: all deps build run test package bench sanitize tsan fuzz clean format check-format \
	windows-deps windows-test

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset release $(CMAKE_ARGS)
	cmake --build --preset release -j$(JOBS)

run: build
	cmake --build --preset release --target run

test: build
	ctest --preset release $(CTEST_FLAGS)

# The Debian package build/release/skorva_<version>_<arch>.deb.
package: build
	cmake --build --preset release --target package

bench: build
	cmake --build --preset release --target run_bench

sanitize: deps
	cmake --preset dev $(CMAKE_ARGS)
	cmake --build --preset dev -j$(JOBS)
	ctest --preset dev $(CTEST_FLAGS)
	$(MAKE) tsan

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j$(JOBS)
	ctest --preset tsan $(CTEST_FLAGS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)

windows-deps:
	./scripts/install-windows-deps.sh

# The Windows build of the core and skorva-cli (MinGW-w64, no Qt) in
# build/windows, its tests run under wine, and its numbers against the Linux
# build's (the release build's skorva-cli).
windows-test: build windows-deps
	cmake --preset windows -DSKORVA_PUGIXML_SOURCE=$$(./scripts/pugixml-source.sh) \
		-DSKORVA_LINUX_CLI=$(CURDIR)/build/release/cli/skorva-cli $(CMAKE_ARGS)
	cmake --build --preset windows -j$(JOBS)
	ctest --preset windows $(CTEST_FLAGS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

check-format:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
