# Thin wrapper over the CMake presets. Every target installs missing
# Debian packages first.
JOBS ?= $(shell nproc)

.PHONY: deps build program run test bench asan screenshots clean format format-check

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# The program alone (its help file is put beside it when CMake configures):
# the first window needs none of the tests.
program: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target MIVO31

run: program
	@bash scripts/run-program.sh build/dev/app/ui/MIVO31

# Window tests run on Qt's offscreen platform, also while their tests are listed.
test asan: export QT_QPA_PLATFORM = offscreen

test: build
	ctest --preset dev

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@bash scripts/run-benchmarks.sh build/bench/bench

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

screenshots: build
	@bash scripts/screenshots.sh build/dev

# Rewrites every C++ file as .clang-format says; format-check fails on any drift.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@bash scripts/check-format.sh

clean:
	rm -rf build
